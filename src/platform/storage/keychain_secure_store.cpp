#include "platform/storage/keychain_secure_store.h"

#include "platform/storage/storage_error.h"

#include <qcoro/qcorosignal.h>
#include <qt6keychain/keychain.h>

#include <QPointer>

namespace platform::storage {

namespace {

// Keeps a job for as long as its coroutine needs it. A task dropped while
// the keyring is still busy must not delete a job whose answer is pending,
// so the job is then left to delete itself when it finishes.
class JobHolder {
public:
    explicit JobHolder(QKeychain::Job* job) : job_(job) {
        job->setAutoDelete(false);
        job->setInsecureFallback(false);
    }
    JobHolder(const JobHolder&) = delete;
    JobHolder& operator=(const JobHolder&) = delete;
    ~JobHolder() {
        if (!job_) return;
        if (finished_)
            job_->deleteLater();
        else
            job_->setAutoDelete(true);
    }

    // Starts the job and resumes once it reports back. The start is queued
    // by QtKeychain, so the answer cannot come before the wait begins.
    [[nodiscard]] auto run() {
        job_->start();
        return qCoro(job_.data(), &QKeychain::Job::finished);
    }
    void markFinished() { finished_ = true; }

private:
    QPointer<QKeychain::Job> job_;
    bool finished_ = false;
};

SecureStoreError failureOf(const QKeychain::Job& job, const QString& action) {
    return SecureStoreError(QStringLiteral("The secure store could not %1 the entry \"%2\" of %3: %4 (error %5)")
                                .arg(action, job.key(), job.service(), job.errorString())
                                .arg(static_cast<int>(job.error())));
}

}  // namespace

KeychainSecureStore::KeychainSecureStore(QString service) : service_(std::move(service)) {}

QCoro::Task<std::optional<QString>> KeychainSecureStore::read(QString key) {
    auto* job = new QKeychain::ReadPasswordJob(service_);
    JobHolder holder(job);
    job->setKey(key);
    co_await holder.run();
    holder.markFinished();
    if (job->error() == QKeychain::EntryNotFound) co_return std::nullopt;
    if (job->error() != QKeychain::NoError) throw failureOf(*job, QStringLiteral("read"));
    co_return job->textData();
}

QCoro::Task<> KeychainSecureStore::write(QString key, QString value) {
    auto* job = new QKeychain::WritePasswordJob(service_);
    JobHolder holder(job);
    job->setKey(key);
    job->setTextData(value);
    co_await holder.run();
    holder.markFinished();
    if (job->error() != QKeychain::NoError) throw failureOf(*job, QStringLiteral("write"));
}

QCoro::Task<> KeychainSecureStore::remove(QString key) {
    auto* job = new QKeychain::DeletePasswordJob(service_);
    JobHolder holder(job);
    job->setKey(key);
    co_await holder.run();
    holder.markFinished();
    if (job->error() != QKeychain::NoError && job->error() != QKeychain::EntryNotFound)
        throw failureOf(*job, QStringLiteral("remove"));
}

}  // namespace platform::storage
