/*
 * Reads, stores and deletes a calendar password through QKeychain, one job for each request. The
 * public functions choose the job and turn its outcome into a password or an error text, while
 * Start gives it the key and runs it. Answers come later through a callback; only
 * ReadCalendarPasswordNow waits, by running an event loop of its own.
 */
#include "worktimer/CalendarPasswordU.h"

#include <QCoreApplication>
#include <QEventLoop>

#include <qt6keychain/keychain.h>

namespace {

const QString Service = QStringLiteral("Brisken");

// Read, write and delete must build the same key, so a change of this text loses sight of
// passwords already stored. Another spelling of the url is another entry too.
QString KeyOf(const QString &url, const QString &user)
{
    return QStringLiteral("calendar %1 at %2").arg(user, url);
}

QString ServiceProblem(const QKeychain::Job &job)
{
    return QCoreApplication::translate("CalendarPassword",
                                       "The password cannot be kept: the desktop's Secret Service "
                                       "did not answer (%1).")
        .arg(job.errorString());
}

// Runs `job` for the password of `user` at `url`; `finished` is called on
// `context`'s thread, and not at all once `context` is gone.
void Start(QKeychain::Job *job, const QString &url, const QString &user, QObject *context,
           std::function<void(QKeychain::Job *)> finished)
{
    job->setAutoDelete(true);
    job->setKey(KeyOf(url, user));
    // Connected before start(), so that no answer can be missed. The job deletes itself after
    // finishing, so callbacks must not keep its pointer.
    QObject::connect(job, &QKeychain::Job::finished, context, std::move(finished));
    job->start();
}

} // namespace

void ReadCalendarPassword(const QString &url, const QString &user, QObject *context,
                          std::function<void(const QString &password, const QString &error)> done)
{
    Start(new QKeychain::ReadPasswordJob(Service), url, user, context,
          [done = std::move(done)](QKeychain::Job *finished) {
              const auto *read = static_cast<QKeychain::ReadPasswordJob *>(finished);
              if (read->error() == QKeychain::NoError)
                  done(read->textData(), {});
              else if (read->error() == QKeychain::EntryNotFound)
                  done({}, {});
              else
                  done({}, ServiceProblem(*read));
          });
}

void StoreCalendarPassword(const QString &url, const QString &user, const QString &password,
                           QObject *context, std::function<void(const QString &error)> done)
{
    QKeychain::Job *job = nullptr;
    // An empty password deletes the entry instead of storing an empty text, so a later read finds
    // nothing.
    if (password.isEmpty()) {
        job = new QKeychain::DeletePasswordJob(Service);
    } else {
        auto *write = new QKeychain::WritePasswordJob(Service);
        write->setTextData(password);
        job = write;
    }
    Start(job, url, user, context, [done = std::move(done)](QKeychain::Job *finished) {
        // Deleting a password that was never stored ends in EntryNotFound, which already is the
        // wanted result.
        const bool ok = finished->error() == QKeychain::NoError ||
                        finished->error() == QKeychain::EntryNotFound;
        done(ok ? QString() : ServiceProblem(*finished));
    });
}

QString ReadCalendarPasswordNow(const QString &url, const QString &user, QString *error)
{
    QObject context;
    QEventLoop loop;
    QString password;
    bool answered = false;
    ReadCalendarPassword(url, user, &context, [&](const QString &read, const QString &problem) {
        password = read;
        if (error)
            *error = problem;
        answered = true;
        loop.quit();
    });
    // quit() has no effect on a loop that is not running yet, so an answer that came before this
    // point would leave exec() waiting forever. The flag prevents that.
    if (!answered)
        loop.exec();
    return password;
}
