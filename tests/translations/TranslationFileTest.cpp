// The German translation file: every message translated, with the source's
// placeholders and accelerator, and in step with the texts of the sources.

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

// Reads Qt translation files into records and checks them in two ways. ExpectAllTranslated holds
// each translated form against its source text, while ExpectUpToDate lets lupdate scan the sources
// into a temporary copy and matches both files by Key, reporting missing and left-over messages
// separately. Both checks run on the German file and on the English plurals file, which are
// themselves only read.
struct TMessage {
    QString Context;
    QString Source;
    QString Comment;
    // When set, Forms has one entry for each plural form in file order; otherwise it has the
    // single translation.
    bool Numerus = false;
    QString Type; // of the translation: "unfinished", "vanished", ... or empty
    QStringList Forms;

    // What lupdate tells messages apart by.
    using TKey = std::tuple<QString, QString, QString, bool>;
    // Type and Forms stay out of the key, so a message counts as the same text however far its
    // translation has come.
    TKey Key() const { return {Context, Source, Comment, Numerus}; }
    QString Name() const { return Context + QStringLiteral(" \"") + Source + QLatin1Char('"'); }
};

// On failure `error` is set and the messages read so far are returned. On success `error` is left
// untouched, so callers pass in an empty string.
std::vector<TMessage> ReadTs(const QString &path, QString &error)
{
    std::vector<TMessage> messages;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        error = file.errorString();
        return messages;
    }
    QXmlStreamReader xml(&file);
    QString context;
    // Points into `messages`, where a push_back may move the elements, so it is set anew after
    // each one. Null means that the current context has had no message yet.
    TMessage *message = nullptr;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        const auto name = xml.name();
        if (name == QLatin1String("context")) {
            // Back to null, so that the next <name> is taken as the name of this context.
            message = nullptr;
        } else if (name == QLatin1String("name") && !message) {
            context = xml.readElementText();
        } else if (name == QLatin1String("message")) {
            messages.push_back({});
            message = &messages.back();
            message->Context = context;
            message->Numerus =
                xml.attributes().value(QLatin1String("numerus")) == QLatin1String("yes");
        } else if (message && name == QLatin1String("source")) {
            message->Source = xml.readElementText();
        } else if (message && name == QLatin1String("comment")) {
            message->Comment = xml.readElementText();
        } else if (message && name == QLatin1String("translation")) {
            // Read before readElementText, which moves the reader past this start element and its
            // attributes.
            message->Type = xml.attributes().value(QLatin1String("type")).toString();
            // A counted message has <numerusform> children, which readElementText would treat as
            // an error; the loop goes on and collects them one at a time.
            if (!message->Numerus)
                message->Forms << xml.readElementText();
        } else if (message && name == QLatin1String("numerusform")) {
            message->Forms << xml.readElementText();
        }
    }
    // atEnd() is true after an error too, so only this tells broken XML from a normal end.
    if (xml.hasError())
        error = xml.errorString();
    return messages;
}

// "%1", "%2", "%n" as a sorted list, each as often as it occurs.
QStringList Placeholders(const QString &text)
{
    // Takes all the digits: "%12" is one placeholder, not "%1" and a 2.
    static const QRegularExpression re(QStringLiteral("%(?:\\d+|n)"));
    QStringList found;
    for (auto it = re.globalMatch(text); it.hasNext();)
        found << it.next().captured();
    // Sorting allows another word order: "%1 of %2" and "%2: %1" both give %1, %2, while a dropped
    // or doubled placeholder still differs.
    found.sort();
    return found;
}

// How many keyboard accelerators a caption marks ("&&" is a plain ampersand).
int Accelerators(const QString &text)
{
    int count = 0;
    for (qsizetype i = 0; i + 1 < text.size(); ++i) {
        if (text[i] != QLatin1Char('&'))
            continue;
        // An ampersand before a blank marks nothing: "Drag & Drop" counts 0, "&Save && E&xit"
        // counts 2.
        if (text[i + 1] != QLatin1Char('&') && !text[i + 1].isSpace())
            ++count;
        ++i;
    }
    return count;
}

// The macro comes from the build and must expand to a string literal.
const QString TsFile = QStringLiteral(BRISKEN_TS_FILE);
// English: only the texts counted with %n, for their plural forms.
const QString PluralsFile = QStringLiteral(BRISKEN_PLURALS_TS_FILE);

void ExpectAllTranslated(const std::vector<TMessage> &messages)
{
    for (const TMessage &m : messages) {
        const std::string name = m.Name().toStdString();
        // A finished translation carries no type, so unfinished and vanished entries fail here.
        EXPECT_TRUE(m.Type.isEmpty()) << name << " is " << m.Type.toStdString();
        // German has two plural forms: one, and everything else.
        EXPECT_EQ(m.Forms.size(), m.Numerus ? 2 : 1) << name;
        // Each form is compared by itself, so the singular needs its %n too: "1 session" for "%n
        // session(s)" fails.
        for (const QString &form : m.Forms) {
            EXPECT_FALSE(form.trimmed().isEmpty()) << name << " has no translation";
            EXPECT_EQ(Placeholders(form), Placeholders(m.Source))
                << name << " -> \"" << form.toStdString() << "\"";
            // Only the number of markers counts, the letter may differ: "&Ja" for "&Yes" passes.
            EXPECT_EQ(Accelerators(form), Accelerators(m.Source))
                << name << " -> \"" << form.toStdString() << "\"";
        }
    }
}

TEST(TranslationFile, EveryMessageIsTranslatedWithItsPlaceholdersAndAccelerator)
{
    QString error;
    const std::vector<TMessage> messages = ReadTs(TsFile, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_GT(messages.size(), 300u); // the whole program, not a fragment of it
    ExpectAllTranslated(messages);
}

TEST(TranslationFile, EnglishHasEveryPluralForm)
{
    QString error;
    const std::vector<TMessage> messages = ReadTs(PluralsFile, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    // An empty list would pass the checks below without testing anything.
    ASSERT_GT(messages.size(), 5u);
    for (const TMessage &m : messages)
        EXPECT_TRUE(m.Numerus) << m.Name().toStdString();
    // English, like German, has one and other.
    ExpectAllTranslated(messages);
}

// lupdate run over the sources into a copy of the file finds the same texts:
// a text added or changed in the code without its German translation fails here.
void ExpectUpToDate(const QString &tsFile, const QStringList &extraOptions)
{
    // Removed with its contents on return; lupdate writes to the copy in here.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString copy = dir.filePath(QFileInfo(tsFile).fileName());
    ASSERT_TRUE(QFile::copy(tsFile, copy));

    QProcess lupdate;
    lupdate.setProcessChannelMode(QProcess::MergedChannels);
    // Options are parted by single blanks, so none may contain a blank itself.
    QStringList args = QStringLiteral(BRISKEN_LUPDATE_OPTIONS).split(QLatin1Char(' '));
    args << extraOptions << QStringLiteral("@" BRISKEN_LUPDATE_LIST) << QStringLiteral("-ts")
         << copy;
    lupdate.start(QStringLiteral(BRISKEN_LUPDATE), args);
    // Waits up to two minutes. It also fails if the program could not be started.
    ASSERT_TRUE(lupdate.waitForFinished(120000)) << lupdate.errorString().toStdString();
    const std::string output = lupdate.readAll().toStdString();
    // Comes before the exit code, which means something only after a normal exit.
    ASSERT_EQ(lupdate.exitStatus(), QProcess::NormalExit) << output;
    ASSERT_EQ(lupdate.exitCode(), 0) << output;

    QString error;
    const std::vector<TMessage> shipped = ReadTs(tsFile, error);
    // One `error` serves both reads, since ReadTs never clears what the first one reported.
    const std::vector<TMessage> scanned = ReadTs(copy, error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    std::map<TMessage::TKey, const TMessage *> inShipped;
    for (const TMessage &m : shipped)
        inShipped.emplace(m.Key(), &m);
    for (const TMessage &m : scanned) {
        // erase returns 1 for a key that was present and takes it out, so what remains in the map
        // afterwards was not found by the scan.
        EXPECT_EQ(inShipped.erase(m.Key()), 1u)
            << m.Name().toStdString()
            << " is in the sources but not in the translation file: run the build's "
               "update_translations target and translate it";
    }
    for (const auto &[key, m] : inShipped)
        ADD_FAILURE() << m->Name().toStdString()
                      << " is in the translation file but no longer in the sources: run the "
                         "build's update_translations target";
}

TEST(TranslationFile, IsUpToDateWithTheSources)
{
    // A failed ASSERT leaves only the helper, so the plurals file is still checked.
    ExpectUpToDate(TsFile, {});
    // Without this option the scan would add the uncounted texts, and each would be reported as
    // missing.
    ExpectUpToDate(PluralsFile, {QStringLiteral("-pluralonly")});
}

} // namespace
