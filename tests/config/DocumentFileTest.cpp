/*
 * Checks how configuration bytes become a document and go back to bytes. Input may come in several
 * encodings, with or without a byte order mark or declaration, but output is always UTF-8 with
 * CRLF line ends and holds the root element only. Input that cannot be loaded has to raise
 * EBriskenError, while very deep nesting and invalid UTF-8 still load.
 */
#include "config/ConfigU.h"

#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <string>

namespace {

std::string Written(const IXMLConfigType &root)
{
    return ConfigToFileBytes(*root).toStdString();
}

// The declaration, the comments outside the root and the white space between elements are dropped.
// Unknown elements, attributes and comments inside the root are kept, so saving does not lose what
// the program does not know.
TEST(DocumentFile, WritesRootOnlyWithCrLfLineEnds)
{
    auto root = ParseConfig(QByteArrayLiteral(
        "<?xml version=\"1.0\"?>\n<!-- made by hand -->\n<Config x=\"1\">\n"
        "  <Unknown a=\"b\"><Deep>1</Deep></Unknown>\n  <!-- inside -->\n"
        "  <WorkTime><Project><Title>two\nlines</Title></Project></WorkTime>\n</Config>\n<!-- "
        "after -->"));
    EXPECT_EQ(Written(root),
              "<Config x=\"1\"><Unknown a=\"b\"><Deep>1</Deep></Unknown><!-- inside -->"
              "<WorkTime><Project><Title>two\r\nlines</Title></Project></WorkTime>"
              "</Config>\r\n");
    // A line break in a value comes back as it was written.
    auto again = ParseConfig(ConfigToFileBytes(*root));
    // XML parsers turn CRLF into a single line feed, which undoes the CRLF written inside the
    // title.
    EXPECT_EQ(again->WorkTime()->Project(0)->Title(), QStringLiteral("two\nlines"));
}

struct EncodingCase {
    const char *name;
    QByteArray bytes;
};

class Encodings : public ::testing::TestWithParam<EncodingCase> {};

// Each case holds the same title in different bytes, so one expected text serves them all: é is
// the single byte E9 in Latin-1 and Windows-1252 but C3 A9 in UTF-8.
TEST_P(Encodings, HonourByteOrderMarkAndDeclaration)
{
    auto root = ParseConfig(GetParam().bytes);
    EXPECT_EQ(root->WorkTime()->Project(0)->Title(), QStringLiteral("Caf\u00e9 \u00fcber"));
    // Whatever it was read as, it is written as UTF-8 without a declaration.
    EXPECT_EQ(Written(root), "<Config><WorkTime><Project><Title>Caf\xC3\xA9 \xC3\xBC"
                             "ber</Title>"
                             "</Project></WorkTime></Config>\r\n");
}

// Built by an encoder because every character takes two bytes here. The mark comes first and gives
// the byte order, which the declared name UTF-16 leaves open.
QByteArray Utf16WithBom()
{
    QStringEncoder enc(QStringEncoder::Utf16LE, QStringEncoder::Flag::WriteBom);
    return enc.encode(QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-16\"?><Config><WorkTime>"
                                     "<Project><Title>Caf\u00e9 \u00fcber</Title></Project>"
                                     "</WorkTime></Config>"));
}

// The literals are split before "ber" because b and e are hexadecimal digits and would be read as
// part of the \x escape.
INSTANTIATE_TEST_SUITE_P(
    Cases, Encodings,
    ::testing::Values(
        EncodingCase{"utf8",
                     QByteArrayLiteral("<Config><WorkTime><Project><Title>Caf\xC3\xA9 \xC3\xBC"
                                       "ber</Title></Project></WorkTime></Config>")},
        EncodingCase{"utf8bom",
                     QByteArrayLiteral("\xEF\xBB\xBF<Config><WorkTime><Project><Title>Caf\xC3\xA9 "
                                       "\xC3\xBC"
                                       "ber</Title></Project></WorkTime></Config>")},
        EncodingCase{"latin1", QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"
                                                 "<Config><WorkTime><Project><Title>Caf\xE9 \xFC"
                                                 "ber</Title></Project></WorkTime></Config>")},
        EncodingCase{"cp1252", QByteArrayLiteral("<?xml version='1.0' encoding='windows-1252'?>"
                                                 "<Config><WorkTime><Project><Title>Caf\xE9 \xFC"
                                                 "ber</Title></Project></WorkTime></Config>")},
        EncodingCase{"utf16", Utf16WithBom()}),
    [](const auto &param) { return std::string(param.param.name); });

// The root is a valid Config, so the encoding name alone causes the failure.
TEST(DocumentFile, UnknownEncodingIsAnError)
{
    EXPECT_THROW(ParseConfig(QByteArrayLiteral("<?xml version=\"1.0\" encoding=\"x-nonsense\"?>"
                                               "<Config/>")),
                 EBriskenError);
}

TEST(DocumentFile, DeeplyNestedAndTruncatedInputsFailOrLoadWithoutCrashing)
{
    // Deep enough that a function calling itself for each level could run out of stack, whether in
    // parsing, writing or freeing the tree.
    const int depth = 200000;
    QByteArray deep = "<Config>";
    deep += QByteArray("<a>").repeated(depth);
    deep += QByteArray("</a>").repeated(depth);
    deep += "</Config>";
    auto root = ParseConfig(deep);
    EXPECT_EQ(root->WorkTime()->Count(), 0);
    // The written form repeats all the levels and adds at least a line end, so a shorter result
    // would mean lost elements.
    EXPECT_GT(ConfigToFileBytes(*root).size(), deep.size());

    const QByteArray good = QByteArrayLiteral("<Config><WorkTime><Project><Title>x</Title>"
                                              "</Project></WorkTime></Config>");
    // Runs from empty input up to the document without its last character. Each of these lacks at
    // least the closing bracket of the root, so none is well formed.
    for (qsizetype n = 0; n < good.size(); ++n)
        EXPECT_THROW(ParseConfig(good.left(n)), EBriskenError) << n;
}

TEST(DocumentFile, LoadConfigReportsMissingAndNonRegularFiles)
{
    QTemporaryDir dir;
    try {
        LoadConfig(dir.filePath(QStringLiteral("none.xml")));
        // Reached only if loading the missing file raised nothing.
        FAIL();
    } catch (const EBriskenError &e) {
        EXPECT_TRUE(e.Message().contains(QStringLiteral("none.xml")));
    }
    EXPECT_THROW(LoadConfig(dir.path()), EBriskenError);
    // This device never reaches an end, so it has to be refused for its kind before its content is
    // read.
    EXPECT_THROW(LoadConfig(QStringLiteral("/dev/zero")), EBriskenError);
}

} // namespace

namespace {

// The bytes FF and FE never occur in UTF-8. They become replacement characters while the letters
// around them survive, and the title can then be set, saved and parsed again.
TEST(DocumentFile, InvalidUtf8LoadsWithReplacementCharacters)
{
    auto root = ParseConfig(QByteArray("<Config><WorkTime><Project><Title>a\xff\xfe"
                                       "b</Title></Project></WorkTime></Config>"));
    const QString title = root->WorkTime()->Project(0)->Title();
    EXPECT_TRUE(title.startsWith(QLatin1Char('a')));
    EXPECT_TRUE(title.endsWith(QLatin1Char('b')));
    EXPECT_TRUE(title.contains(QChar(QChar::ReplacementCharacter)));
    root->WorkTime()->Project(0)->SetTitle(title);
    EXPECT_NO_THROW(ParseConfig(ConfigToFileBytes(*root)));
}

} // namespace
