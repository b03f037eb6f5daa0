#include "config/ConfigU.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStringDecoder>

#include <string>

IXMLConfigType ConfigRoot;

namespace {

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

struct TStringWriter : pugi::xml_writer {
    std::string out;
    void write(const void *data, size_t size) override
    {
        out.append(static_cast<const char *>(data), size);
    }
};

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
            throw EBriskenError(QStringLiteral("Unsupported encoding '%1'").arg(declared));
        const QString text = decoder.decode(bytes);
        if (decoder.hasError())
            throw EBriskenError(
                QStringLiteral("The document is not valid text in its encoding '%1'")
                    .arg(declared));
        utf8 = text.toUtf8();
        encoding = pugi::encoding_utf8;
    }
    const QByteArray &input = utf8.isNull() ? bytes : utf8;
    pugi::xml_parse_result result = core->Doc.load_buffer(
        input.constData(), static_cast<size_t>(input.size()), options, encoding);
    if (!result)
        throw EBriskenError(QStringLiteral("%1 at offset %2")
                                .arg(QString::fromLatin1(result.description()))
                                .arg(result.offset));
    pugi::xml_node root = core->Doc.document_element();
    if (std::string(root.name()) != "Config")
        throw EBriskenError(QStringLiteral("Interface not supported"));
    return TXMLNode::BindingOf<TXMLConfigType>(core, root);
}

IXMLConfigType LoadConfig(const QString &path)
{
    const QFileInfo info(path);
    if (!info.exists())
        throw EBriskenError(QStringLiteral("File not found: %1").arg(path));
    if (!info.isFile())
        throw EBriskenError(QStringLiteral("Not a regular file: %1").arg(path));
    if (info.size() > MaxDocumentBytes)
        throw EBriskenError(QStringLiteral("File too large: %1").arg(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EBriskenError(QStringLiteral("Cannot open %1: %2").arg(path, file.errorString()));
    const QByteArray bytes = file.read(MaxDocumentBytes + 1);
    if (file.error() != QFileDevice::NoError)
        throw EBriskenError(QStringLiteral("Cannot read %1: %2").arg(path, file.errorString()));
    if (bytes.size() > MaxDocumentBytes)
        throw EBriskenError(QStringLiteral("File too large: %1").arg(path));
    return ParseConfig(bytes);
}

IXMLConfigType NewConfig()
{
    return ParseConfig(QByteArrayLiteral("<Config/>"));
}

QByteArray ConfigToFileBytes(const TXMLNode &root)
{
    TStringWriter writer;
    writer.out.reserve(1 << 16);
    root.DOMNode().print(writer, "", pugi::format_raw | pugi::format_no_empty_element_tags,
                         pugi::encoding_utf8);
    // Every line, split at CR LF, CR or LF, is written followed by CR LF.
    QByteArray out;
    out.reserve(static_cast<qsizetype>(writer.out.size() + writer.out.size() / 64 + 2));
    const std::string &s = writer.out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\r' || s[i] == '\n') {
            out.append(s.data() + start, static_cast<qsizetype>(i - start));
            out.append("\r\n", 2);
            if (s[i] == '\r' && i + 1 < s.size() && s[i + 1] == '\n')
                ++i;
            start = i + 1;
        }
    }
    out.append(s.data() + start, static_cast<qsizetype>(s.size() - start));
    out.append("\r\n", 2);
    return out;
}
