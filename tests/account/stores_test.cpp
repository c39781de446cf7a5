/*
 * Checks the local stores behind sign-in: consent and agreement texts, the last sign-in method,
 * saved phone accounts and the minors' declaration. Tests write through a store, await it, and
 * compare what it reads back or what stands in the raw preference file, so key names and value
 * formats are pinned too. Some first put in a value of the wrong kind or a broken file, to show
 * that reading gives nothing and the next write recovers. Remembered passwords take a second
 * route, into a secure store kept in memory, and must not show up in the file.
 */
#include "account/agreement_consent_store.h"
#include "account/agreement_text.h"
#include "account/last_login_method_store.h"
#include "account/minor_declaration.h"
#include "account/saved_phone_accounts.h"
#include "platform/state/container.h"
#include "platform/storage/memory_secure_store.h"
#include "platform/storage/storage_error.h"
#include "support/server/captured_log.h"

#include "support/preferences_test.h"
#include "support/qt_printers.h"

#include <QCoreApplication>
#include <QDir>

#include <gtest/gtest.h>

namespace account {
namespace {

using testing_support::awaitTask;
using platform::json::Json;
using platform::storage::MemorySecureStore;

// Three keys belong to consent and five to the declaration. The unticking test first asserts that
// each is present, since a misspelt key would otherwise pass the later check for absence.
const QStringList kConsentAndDeclarationKeys{
    "accepted_agreement_version",          "cached_agreement_text",
    "cached_children_privacy_section_text", "minor_declaration_birth_date",
    "minor_declaration_is_guardian_consented", "minor_declaration_consent_type",
    "minor_declaration_agreement_version", "minor_declaration_declared_at"};

// --- Consent ---

class AccountConsentTest : public testing_support::PreferencesTest {
protected:
    AgreementConsentStore& store() { return AgreementConsentStore::instance(); }
};

TEST_F(AccountConsentTest, TickingRecordsTheConfiguredVersionAndTexts) {
    app::config::AppConfig config;
    config.agreementVersion = QStringLiteral("2027-01-01");
    config.agreementText = QStringLiteral("协议正文");
    config.childrenPrivacySectionText = QStringLiteral("专章正文");
    awaitTask(store().applyConsent(true, config));

    const Json file = preferenceFile();
    EXPECT_EQ(file["accepted_agreement_version"], "2027-01-01");
    EXPECT_EQ(file["cached_agreement_text"], "协议正文");
    EXPECT_EQ(file["cached_children_privacy_section_text"], "专章正文");
    EXPECT_TRUE(awaitTask(store().isAccepted(config.agreementVersionOrDefault())));
    // A configuration that moved on to a new version has no consent yet.
    EXPECT_FALSE(awaitTask(store().isAccepted(QStringLiteral("2027-02-01"))));
}

TEST_F(AccountConsentTest, AnAbsentOrBlankVersionMeansTheShippedOneAndEmptyTextsAreNotCached) {
    app::config::AppConfig config;
    // Three spaces count as no version, so the default 2026-09-04 is recorded. The agreement text
    // is an empty string and the children's text is not set at all; both leave their key out of
    // the file instead of writing an empty value.
    config.agreementVersion = QStringLiteral("   ");
    config.agreementText = QString();
    awaitTask(store().applyConsent(true, config));
    const Json file = preferenceFile();
    EXPECT_EQ(file["accepted_agreement_version"], "2026-09-04");
    EXPECT_FALSE(file.contains("cached_agreement_text"));
    EXPECT_FALSE(file.contains("cached_children_privacy_section_text"));
    EXPECT_TRUE(awaitTask(store().isAccepted(app::config::AppConfig{}.agreementVersionOrDefault())));
}

TEST_F(AccountConsentTest, UntickingRemovesConsentTextsAndTheDeclarationOnly) {
    app::config::AppConfig config;
    config.agreementText = QStringLiteral("协议正文");
    config.childrenPrivacySectionText = QStringLiteral("专章正文");
    awaitTask(store().applyConsent(true, config));
    awaitTask(saveMinorDeclaration(QStringLiteral("2026-09-04"), QDateTime(QDate(2015, 3, 2), QTime(0, 0)),
                                   protocol::models::MinorConsentType::guardianConfirmed,
                                   QDateTime::currentDateTimeUtc(), true));
    // This entry has nothing to do with consent and has to survive the unticking, which shows that
    // the preferences are not simply cleared as a whole.
    awaitTask(saveLastLoginMethod(LastLoginMethod::sms));
    for (const auto& key : kConsentAndDeclarationKeys) ASSERT_TRUE(preferenceFile().contains(key.toStdString())) << key.toStdString();

    awaitTask(store().applyConsent(false, config));
    const Json file = preferenceFile();
    for (const auto& key : kConsentAndDeclarationKeys) EXPECT_FALSE(file.contains(key.toStdString())) << key.toStdString();
    EXPECT_EQ(file["last_login_method_v1"], "sms");
    EXPECT_FALSE(awaitTask(store().isAccepted(config.agreementVersionOrDefault())));
}

TEST_F(AccountConsentTest, AStoredValueOfTheWrongKindIsNoConsentAndIsLogged) {
    // A bool under a key that should hold a string stands for damaged data. Reading it gives "not
    // accepted" instead of an exception, and one line in the log.
    awaitTask(preferences().setBool(QStringLiteral("accepted_agreement_version"), true));
    testing_support::CapturedLog log;
    EXPECT_FALSE(awaitTask(store().isAccepted(QStringLiteral("2026-09-04"))));
    EXPECT_EQ(awaitTask(store().cachedAgreementText()), std::nullopt);
    ASSERT_EQ(log.linesStartingWith(QStringLiteral("获取协议同意版本失败: ")).size(), 1) << log.text().toStdString();
    // The next consent overwrites it.
    awaitTask(store().saveAcceptedVersion(QStringLiteral("2026-09-04")));
    EXPECT_TRUE(awaitTask(store().isAccepted(QStringLiteral("2026-09-04"))));
}

TEST_F(AccountConsentTest, AgreementTextComesFromConfigurationThenCacheThenTheBuiltInText) {
    app::config::AppConfig config;
    EXPECT_TRUE(builtInAgreementText().startsWith(QStringLiteral("用户协议与隐私政策\n更新日期：2026-09-04\n")));
    // The sources are tried out from the weakest to the strongest: with nothing set or an empty
    // text the built-in one is used, a cached text beats that, and a configured text beats the
    // cache.
    EXPECT_EQ(awaitTask(loadAgreementText(config)), builtInAgreementText());
    config.agreementText = QString();
    EXPECT_EQ(awaitTask(loadAgreementText(config)), builtInAgreementText());
    awaitTask(AgreementConsentStore::instance().cacheAgreementText(QStringLiteral("缓存的协议")));
    EXPECT_EQ(awaitTask(loadAgreementText(config)), QStringLiteral("缓存的协议"));
    config.agreementText = QStringLiteral("配置的协议");
    EXPECT_EQ(awaitTask(loadAgreementText(config)), QStringLiteral("配置的协议"));
}

TEST_F(AccountConsentTest, TheBuiltInChildrensSectionCarriesItsHeadingAndSixPoints) {
    const QString text = awaitTask(loadChildrenPrivacySectionText(app::config::AppConfig{}));
    EXPECT_TRUE(text.startsWith(QStringLiteral("十四之一、儿童个人信息保护专章（适用于不满 14 周岁的儿童）")));
    qsizetype at = 0;
    for (const char* point : {"1）特别保护：", "2）最小必要：", "3）监护人明示同意：", "4）不强制非必要同意：",
                              "5）存储与共享：", "6）权利行使："}) {
        // The search starts where the last point was found, so the points must also come in this
        // order. A missing one gives -1 and fails the comparison.
        const auto found = text.indexOf(QString::fromUtf8(point), at);
        EXPECT_GT(found, at) << point;
        at = found;
    }
    app::config::AppConfig blank;
    blank.childrenPrivacySectionText = QStringLiteral("  ");
    awaitTask(AgreementConsentStore::instance().cacheChildrenPrivacySectionText(QStringLiteral("缓存专章")));
    EXPECT_EQ(awaitTask(loadChildrenPrivacySectionText(blank)), QStringLiteral("缓存专章"));
}

// --- Last sign-in method ---

class AccountLastLoginMethodTest : public testing_support::PreferencesTest {};

TEST_F(AccountLastLoginMethodTest, StoredByNameAndReadBackExactly) {
    EXPECT_EQ(awaitTask(readLastLoginMethod()), std::nullopt);
    awaitTask(saveLastLoginMethod(LastLoginMethod::wechat));
    EXPECT_EQ(preferenceFile()["last_login_method_v1"], "wechat");
    EXPECT_EQ(awaitTask(readLastLoginMethod()), LastLoginMethod::wechat);

    // Names are matched exactly: "sms" can be read, "SMS" cannot. Such a string is of the right
    // kind but unknown and reads as no method, as does the bool further down, which is also
    // logged.
    for (const char* unknown : {"face", "SMS", ""}) {
        awaitTask(preferences().setString(QString::fromLatin1(kLastLoginMethodKey), QString::fromUtf8(unknown)));
        EXPECT_EQ(awaitTask(readLastLoginMethod()), std::nullopt) << unknown;
    }
    awaitTask(preferences().setBool(QString::fromLatin1(kLastLoginMethodKey), true));
    testing_support::CapturedLog log;
    EXPECT_EQ(awaitTask(readLastLoginMethod()), std::nullopt);
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("读取上次登录方式失败: ")).size(), 1);
    // The next sign-in overwrites what no version can read.
    awaitTask(saveLastLoginMethod(LastLoginMethod::password));
    EXPECT_EQ(awaitTask(readLastLoginMethod()), LastLoginMethod::password);
}

TEST_F(AccountLastLoginMethodTest, TheProviderIsReadAgainAfterASignInInvalidatesIt) {
    platform::state::Container container;
    auto subscription = container.listen(lastLoginMethodProvider, [](const auto&) {});
    EXPECT_EQ(awaitTask(container.read(lastLoginMethodProvider.future())), std::nullopt);
    awaitTask(saveLastLoginMethod(LastLoginMethod::sms));
    // saveLastLoginMethod is not given the container, so the provider, which has already answered
    // with no method, is made to read again by this call.
    container.invalidate(lastLoginMethodProvider);
    EXPECT_EQ(awaitTask(container.read(lastLoginMethodProvider.future())), LastLoginMethod::sms);
}

// --- Saved phone accounts ---

class AccountSavedPhoneAccountsTest : public testing_support::PreferencesTest {
protected:
    // Declared before `accounts`, which is built on it and keeps using it; members are destroyed
    // in reverse order, so it also outlives `accounts`. Tests reach into the same object to look
    // at the passwords or to make the store fail.
    MemorySecureStore secure;
    SavedPhoneAccounts accounts{secure};

    [[nodiscard]] QStringList list() { return awaitTask(accounts.listAccounts()); }
};

TEST_F(AccountSavedPhoneAccountsTest, SaveKeepsThePasswordInTheSecureStoreOnly) {
    EXPECT_TRUE(list().isEmpty());
    awaitTask(accounts.save(QStringLiteral("  13800000000 "), QStringLiteral("Secret-Pass1!"), true));
    EXPECT_EQ(list(), QStringList{"13800000000"});
    EXPECT_EQ(secure.values().value(QStringLiteral("phone_acct:13800000000:password")), "Secret-Pass1!");
    EXPECT_EQ(preferenceFile()["phone_acct:13800000000:remember"], true);
    // The raw bytes are searched, so the password would be noticed under any key, not just the
    // expected one.
    EXPECT_FALSE(preferenceFileBytes().contains("Secret-Pass1!"));
    EXPECT_EQ(awaitTask(accounts.readCredentials(QStringLiteral("13800000000"))),
              (SavedPhoneCredentials{QStringLiteral("Secret-Pass1!"), true}));
    // An account that was not saved gives nullopt, while a known account without a remembered
    // password gives credentials whose password is nullopt, as the last check of this test shows.
    EXPECT_EQ(awaitTask(accounts.readCredentials(QStringLiteral("13900000000"))), std::nullopt);

    // Unticked on the next sign-in: the remembered password goes.
    awaitTask(accounts.save(QStringLiteral("13800000000"), QStringLiteral("other"), false));
    EXPECT_FALSE(secure.values().contains(QStringLiteral("phone_acct:13800000000:password")));
    EXPECT_EQ(awaitTask(accounts.readCredentials(QStringLiteral("13800000000"))),
              (SavedPhoneCredentials{std::nullopt, false}));
}

TEST_F(AccountSavedPhoneAccountsTest, TheAccountKeyIsTheTrimmedLowerCasedPhone) {
    awaitTask(accounts.save(QStringLiteral("User@Example.com"), QStringLiteral("p"), false));
    awaitTask(accounts.save(QStringLiteral("13800000000"), QStringLiteral("p"), false));
    // Trimmed and lower-cased, this is the first account again, so no third entry appears. It
    // moves from second place to the front, because a save puts its account first.
    awaitTask(accounts.save(QStringLiteral(" user@example.COM\t"), QStringLiteral("p"), true));
    EXPECT_EQ(list(), (QStringList{"user@example.com", "13800000000"}));
    EXPECT_EQ(SavedPhoneAccounts::authUserIdKey(QStringLiteral("k")), "phone_acct:k:auth_user_id");
    EXPECT_EQ(SavedPhoneAccounts::normalizeAccount(QStringLiteral(" AbC ")), "abc");
}

TEST_F(AccountSavedPhoneAccountsTest, TheEleventhAccountEvictsTheOldestWithAllItsEntries) {
    // The list holds the newest first, so i = 0 ends up last and is the one to go. The user id is
    // written after the save because a save removes the binding.
    for (int i = 0; i < 10; ++i) {
        const QString phone = QStringLiteral("1380000000%1").arg(i);
        awaitTask(accounts.save(phone, QStringLiteral("pw%1").arg(i), true));
        awaitTask(accounts.writeAuthUserId(phone, QStringLiteral(" user-%1 ").arg(i)));
    }
    ASSERT_EQ(list().size(), 10);
    EXPECT_EQ(preferenceFile()["phone_acct:13800000000:auth_user_id"], "user-0");
    // The eleventh save brings the list back to ten. The dropped account loses its remember flag
    // and user id in the file and its password in the secure store; 13800000001, the next oldest,
    // keeps its password.
    awaitTask(accounts.save(QStringLiteral("13900000000"), QStringLiteral("new"), false));
    const QStringList after = list();
    ASSERT_EQ(after.size(), 10);
    EXPECT_EQ(after.front(), "13900000000");
    EXPECT_FALSE(after.contains("13800000000"));
    const Json file = preferenceFile();
    EXPECT_FALSE(file.contains("phone_acct:13800000000:remember"));
    EXPECT_FALSE(file.contains("phone_acct:13800000000:auth_user_id"));
    EXPECT_FALSE(secure.values().contains(QStringLiteral("phone_acct:13800000000:password")));
    EXPECT_TRUE(secure.values().contains(QStringLiteral("phone_acct:13800000001:password")));
    // `touch` moves an account first without cutting the list.
    awaitTask(accounts.touch(QStringLiteral("13700000000")));
    // 13700000000 was not in the list, so touch adds it: 10 + 1 = 11. The limit of ten is applied
    // by save, not by touch.
    EXPECT_EQ(list().size(), 11);
    EXPECT_EQ(awaitTask(accounts.mostRecentAccount()), QStringLiteral("13700000000"));
}

TEST_F(AccountSavedPhoneAccountsTest, SaveAlwaysUnbindsAndTheGuardBindsOnlyARememberedPassword) {
    awaitTask(accounts.save(QStringLiteral("13800000000"), QStringLiteral("pw"), true));
    EXPECT_TRUE(awaitTask(accounts.bindMostRecentToAuthUser(QStringLiteral(" auth-1 "))));
    EXPECT_EQ(preferenceFile()["phone_acct:13800000000:auth_user_id"], "auth-1");
    // Saving the same phone and password again still removes the binding, so a binding has to be
    // made after the save, not before it.
    awaitTask(accounts.save(QStringLiteral("13800000000"), QStringLiteral("pw"), true));
    EXPECT_FALSE(preferenceFile().contains("phone_acct:13800000000:auth_user_id"));

    // Ticked but with an empty password, there is nothing remembered and the binding is refused.
    // The next account has a password but is not ticked, and is refused as well.
    awaitTask(accounts.save(QStringLiteral("13900000000"), QStringLiteral(""), true));
    EXPECT_FALSE(awaitTask(accounts.bindMostRecentToAuthUser(QStringLiteral("auth-2"))));
    awaitTask(accounts.save(QStringLiteral("13700000000"), QStringLiteral("pw"), false));
    EXPECT_FALSE(awaitTask(accounts.bindMostRecentToAuthUser(QStringLiteral("auth-2"))));
    EXPECT_FALSE(preferenceFile().contains("phone_acct:13700000000:auth_user_id"));

    // Saving puts this account in front again, ahead of 13700000000, because both binding and
    // forgetting work on the most recent account. Forgetting clears password, flag and binding but
    // leaves the account in the list.
    awaitTask(accounts.save(QStringLiteral("13800000000"), QStringLiteral("pw"), true));
    EXPECT_TRUE(awaitTask(accounts.bindMostRecentToAuthUser(QStringLiteral("auth-1"))));
    awaitTask(accounts.forgetMostRecentPassword());
    EXPECT_EQ(list().front(), "13800000000");
    EXPECT_EQ(awaitTask(accounts.readCredentials(QStringLiteral("13800000000"))),
              (SavedPhoneCredentials{std::nullopt, false}));
    EXPECT_FALSE(preferenceFile().contains("phone_acct:13800000000:auth_user_id"));
    // An empty id removes the binding.
    awaitTask(accounts.writeAuthUserId(QStringLiteral("13900000000"), QStringLiteral("x")));
    awaitTask(accounts.writeAuthUserId(QStringLiteral("13900000000"), QStringLiteral("  ")));
    EXPECT_FALSE(preferenceFile().contains("phone_acct:13900000000:auth_user_id"));
}

TEST_F(AccountSavedPhoneAccountsTest, WithoutAKeyringThePasswordIsStoredNowhereAndTheSaveGoesOn) {
    secure.setUnavailable(true);
    testing_support::CapturedLog log;
    awaitTask(accounts.save(QStringLiteral("13800000000"), QStringLiteral("Never-Written-9!"), true));
    EXPECT_EQ(list(), QStringList{"13800000000"});
    // The save was asked to remember, but the flag is written as false because the password could
    // not be stored; a true flag would promise a password that is not there.
    EXPECT_EQ(preferenceFile()["phone_acct:13800000000:remember"], false);
    EXPECT_FALSE(preferenceFileBytes().contains("Never-Written-9!"));
    EXPECT_TRUE(secure.values().isEmpty());
    EXPECT_FALSE(log.contains(QStringLiteral("Never-Written-9!")));
    EXPECT_EQ(log.linesStartingWith(QStringLiteral("[SavedPhoneAccounts] remembered password not stored: ")).size(), 1);
    // A password that cannot be read counts as none.
    EXPECT_EQ(awaitTask(accounts.readCredentials(QStringLiteral("13800000000"))),
              (SavedPhoneCredentials{std::nullopt, false}));
    // Forgetting still clears the flag and the binding, then reports the refusal.
    awaitTask(preferences().setBool(SavedPhoneAccounts::rememberKey(QStringLiteral("13800000000")), true));
    // The failed save had left the flag false, so the line above sets it to true by hand;
    // otherwise the check below would pass without anything being cleared.
    EXPECT_THROW(awaitTask(accounts.forgetPassword(QStringLiteral("13800000000"))), platform::storage::SecureStoreError);
    EXPECT_EQ(preferenceFile()["phone_acct:13800000000:remember"], false);
}

TEST_F(AccountSavedPhoneAccountsTest, AListOfTheWrongKindReadsAsEmptyAndIsReplaced) {
    // A plain string sits where a list is expected. It is not taken as a list of one entry: the
    // number is dropped, and the next save writes a proper list in its place.
    awaitTask(preferences().setString(QString::fromLatin1(kSavedAccountsKey), QStringLiteral("13800000000")));
    EXPECT_TRUE(list().isEmpty());
    awaitTask(accounts.save(QStringLiteral("13900000000"), QStringLiteral("p"), false));
    EXPECT_EQ(list(), QStringList{"13900000000"});
}

TEST_F(AccountSavedPhoneAccountsTest, ACorruptPreferenceFileStartsEmptyAndTakesNewEntries) {
    QDir().mkpath(platform::storage::AppDirectories::applicationSupport());
    QFile file(preferenceFilePath());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The JSON breaks off inside a string, as after an interrupted write.
    file.write("{\"lorvan.phone_saved_accounts\": [\"1380");
    file.close();
    // Preferences may already be loaded in this process; the reset makes the next access start
    // from the broken file on disk.
    app::preferences::resetAppPreferencesForTesting();
    EXPECT_TRUE(list().isEmpty());
    awaitTask(accounts.save(QStringLiteral("13900000000"), QStringLiteral("p"), true));
    EXPECT_EQ(list(), QStringList{"13900000000"});
    EXPECT_EQ(preferenceFile()["phone_saved_accounts"], Json::array({"13900000000"}));
}

// --- Minors' declaration ---

class AccountMinorDeclarationTest : public testing_support::PreferencesTest {};

TEST_F(AccountMinorDeclarationTest, FiveKeysWithTheBirthDateAsPickedAndTheTimeInUtc) {
    // The birth date is a local midnight and is written without a zone, just as picked. Converted
    // to UTC it could change the day: in a zone at UTC+8 it would become 2013-02-27T16:00.
    const QDateTime birth(QDate(2013, 2, 28), QTime(0, 0), Qt::LocalTime);
    const QDateTime declared(QDate(2026, 12, 21), QTime(16, 30, 5, 120), Qt::UTC);
    awaitTask(saveMinorDeclaration(QStringLiteral("2026-09-04"), birth, protocol::models::MinorConsentType::selfDeclared,
                                   declared, false));
    const Json file = preferenceFile();
    EXPECT_EQ(file["minor_declaration_birth_date"], "2013-02-28T00:00:00.000");
    EXPECT_EQ(file["minor_declaration_is_guardian_consented"], false);
    EXPECT_EQ(file["minor_declaration_consent_type"], "selfDeclared");
    EXPECT_EQ(file["minor_declaration_agreement_version"], "2026-09-04");
    EXPECT_EQ(file["minor_declaration_declared_at"], "2026-12-21T16:30:05.120Z");
}

}  // namespace
}  // namespace account
