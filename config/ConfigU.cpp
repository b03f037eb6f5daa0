#include "config/ConfigU.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <cstring>
#include <string>

namespace {

// The context of the document's error messages, which the user sees in the error boxes.
struct TConfigTexts {
    Q_DECLARE_TR_FUNCTIONS(TConfig)
};

// A document bigger than this is no Config.xml written by the program.
constexpr qint64 MaxDocumentBytes = 512LL * 1024 * 1024;

bool HasByteOrderMark(const QByteArray &b)
{
    return b.startsWith("\xEF\xBB\xBF") || b.startsWith("\xFE\xFF") || b.startsWith("\xFF\xFE");
}

// The encoding named by the XML declaration, empty when there is none.
QString DeclaredEncoding(const QByteArray &bytes)
{
    if (!bytes.startsWith("<?xml"))
        return {};
    const qsizetype end = bytes.indexOf("?>");
    if (end < 0)
        return {};
    static const QRegularExpression re(
        QStringLiteral("encoding\\s*=\\s*[\"']([A-Za-z0-9._:-]+)[\"']"));
    const auto m = re.match(QString::fromLatin1(bytes.left(end)));
    return m.hasMatch() ? m.captured(1) : QString();
}

} // namespace

IXMLConfigType ParseConfig(const QByteArray &bytes)
{
    auto core = std::make_shared<TXMLDocumentCore>();
    const unsigned options = pugi::parse_default | pugi::parse_comments | pugi::parse_pi;
    QByteArray utf8;
    pugi::xml_encoding encoding = pugi::encoding_auto;
    const QString declared = DeclaredEncoding(bytes);
    if (!HasByteOrderMark(bytes) && !declared.isEmpty() &&
        declared.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) != 0 &&
        declared.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) != 0 &&
        !declared.startsWith(QLatin1String("UTF-16"), Qt::CaseInsensitive)) {
        QStringDecoder decoder(declared.toLatin1().constData());
        if (!decoder.isValid())
            throw EBriskenError(TConfigTexts::tr("Unsupported encoding '%1'").arg(declared));
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            throw EBriskenError(
                TConfigTexts::tr("The document is not valid text in its encoding '%1'")
                    .arg(declared));
        utf8 = text.toUtf8();
        encoding = pugi::encoding_utf8;
    }
    const QByteArray &input = utf8.isNull() ? bytes : utf8;
    pugi::xml_parse_result result = core->Doc.load_buffer(
        input.constData(), static_cast<size_t>(input.size()), options, encoding);
    if (!result)
        throw EBriskenError(TConfigTexts::tr("%1 at offset %2")
                                .arg(QString::fromLatin1(result.description()))
                                .arg(result.offset));
    pugi::xml_node root = core->Doc.document_element();
    if (std::string(root.name()) != "Config")
        throw EBriskenError(TConfigTexts::tr("Interface not supported"));
    return TXMLNode::BindingOf<TXMLConfigType>(core, root);
}

IXMLConfigType LoadConfig(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EBriskenError(TConfigTexts::tr("File not found: %1").arg(path));
    if (!info.isFile())
        throw EBriskenError(TConfigTexts::tr("Not a regular file: %1").arg(path));
    if (info.size() > MaxDocumentBytes)
        throw EBriskenError(TConfigTexts::tr("File too large: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EBriskenError(TConfigTexts::tr("Cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(MaxDocumentBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw EBriskenError(TConfigTexts::tr("Cannot read %1: %2").arg(path, file.errorString()));
    if (bytes.size() > MaxDocumentBytes)
        throw EBriskenError(TConfigTexts::tr("File too large: %1").arg(path));
    return ParseConfig(bytes);
}

IXMLConfigType NewConfig()
{
    return ParseConfig(QByteArrayLiteral("<Config/>"));
}

namespace {

// Receives the printer's output and passes it on with every line end (CR LF,
// CR or LF) written as CR LF. The printer adds no line ends of its own, so
// they come only from text values.
class TCrLfWriter : public pugi::xml_writer {
public:
    explicit TCrLfWriter(const TWriteChunk &sink)
        : m_sink(sink)
    {
        m_buf.reserve(BufferSize);
    }

    // Hands on what is collected; the file is written in few large pieces.
    void Flush()
    {
        if (!m_buf.empty())
            m_sink(m_buf.data(), m_buf.size());
        m_buf.clear();
    }

    void write(const void *data, size_t size) override
    {
        const char *p = static_cast<const char *>(data);
        const char *end = p + size;
        if (m_pendingCr && p != end && *p == '\n')
            ++p; // the LF of a CR LF split between two pieces
        m_pendingCr = false;
        while (p != end) {
            // Line ends are rare (only inside text values): find them with
            // the library's scan instead of a loop over every byte.
            const size_t left = static_cast<size_t>(end - p);
            const char *cr = static_cast<const char *>(std::memchr(p, '\r', left));
            const char *lf =
                static_cast<const char *>(std::memchr(p, '\n', cr ? size_t(cr - p) : left));
            const char *lineEnd = lf ? lf : cr ? cr : end;
            m_buf.append(p, static_cast<size_t>(lineEnd - p));
            if (lineEnd == end)
                break;
            m_buf.append("\r\n", 2);
            if (*lineEnd == '\r') {
                if (lineEnd + 1 == end)
                    m_pendingCr = true;
                else if (lineEnd[1] == '\n')
                    ++lineEnd;
            }
            p = lineEnd + 1;
        }
        if (m_buf.size() >= BufferSize)
            Flush();
    }

private:
    static constexpr size_t BufferSize = 256 * 1024;
    const TWriteChunk &m_sink;
    std::string m_buf;
    bool m_pendingCr = false;
};

} // namespace

void WriteConfig(const TXMLNode &root, const TWriteChunk &sink)
{
    TCrLfWriter writer(sink);
    root.DOMNode().print(writer, "", pugi::format_raw | pugi::format_no_empty_element_tags,
                         pugi::encoding_utf8);
    writer.write("\r\n", 2);
    writer.Flush();
}

QByteArray ConfigToFileBytes(const TXMLNode &root)
{
    QByteArray bytes;
    WriteConfig(root, [&bytes](const char *data, size_t size) {
        bytes.append(data, static_cast<qsizetype>(size));
    });
    return bytes;
}
