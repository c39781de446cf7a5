/*
 * Checks the provider catalogue in itself, then checks the provider declarations in the source
 * tree against it. For the second part the sources are read as text when the test runs:
 * declarationsSoFar walks the files, declarationsIn cuts out the statements that declare a named
 * provider, and subsystemsOf tells who may declare there. The last test looks each name up in the
 * catalogue and writes each mismatch as one line of text. A line that is missing from
 * kKnownDepartures fails the test, while a listed one that no longer occurs is just printed.
 */
#include "app/state/provider_catalogue.h"

#include "platform/core/failure.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <set>

namespace app::state {
namespace {

using Entry = ProviderCatalogueEntry;

TEST(ProviderCatalogueTest, ListsEachNameOnceWithItsOwner) {
    const auto entries = providerCatalogue();
    // The counts per owner below add up to this total, so a new catalogue entry needs both numbers
    // changed.
    EXPECT_EQ(entries.size(), 113u);
    std::set<std::string_view> names;
    std::map<int, int> perOwner;
    for (const auto& entry : entries) {
        // The insertion reports false for a name already in the set, so a duplicate fails here and
        // is printed.
        EXPECT_TRUE(names.insert(entry.name).second) << entry.name;
        ++perOwner[entry.owner];
    }
    // Whole maps are compared, so an entry under an owner not shown here, such as 2, 3 or 11,
    // fails as well.
    EXPECT_EQ(perOwner, (std::map<int, int>{{1, 6}, {4, 11}, {5, 21}, {6, 9}, {7, 2}, {8, 9}, {9, 4}, {10, 1},
                                            {12, 6}, {13, 11}, {14, 18}, {15, 11}, {16, 4}}));
    const auto* gate = findInCatalogue("versionGateProvider");
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->kind, Entry::Kind::asyncNotifier);
    // Differs from the name above in the case of one letter: the lookup is exact and returns null
    // for a miss.
    EXPECT_EQ(findInCatalogue("versionGateprovider"), nullptr);
    // The two lists must not overlap. The check of the declarations consults this one only after
    // the catalogue lookup has failed, so a name in both would be held to the catalogue.
    for (const auto name : namesGivenByOwners()) EXPECT_EQ(findInCatalogue(name), nullptr) << name;
    const auto* player = findInCatalogue("playerProvider");
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(player->family);
    EXPECT_EQ(player->life, Entry::Life::use);
    int roots = 0;
    for (const auto& entry : entries) roots += entry.root ? 1 : 0;
    EXPECT_EQ(roots, 2);
}

TEST(ProviderCatalogueTest, OptionsFollowTheLifeAndTheRetryOptOut) {
    using platform::state::Lifetime;
    using platform::state::Retry;
    EXPECT_EQ(catalogueOptions("appRouterProvider").lifetime, Lifetime::autoDispose);
    EXPECT_EQ(catalogueOptions("versionGateProvider").lifetime, Lifetime::keepAlive);
    EXPECT_EQ(catalogueOptions("versionGateProvider").retry, Retry::byDefault);
    EXPECT_EQ(catalogueOptions("adminStatusProvider").retry, Retry::never);
    EXPECT_EQ(catalogueOptions("adminStatusProvider").lifetime, Lifetime::keepAlive);
    // An unknown name, here one letter too long, throws and does not fall back on default options,
    // so a misspelt declaration cannot quietly get the wrong lifetime.
    EXPECT_THROW((void)catalogueOptions("adminStatusProviders"), platform::ArgumentError);
}

// --- The check of the declarations made so far ---

// The subsystems whose code lives under each source folder.
std::set<int> subsystemsOf(const QString& relativePath) {
    // The first matching prefix wins, so a longer prefix must stand before a shorter one that it
    // starts with. With "protocol/" first, a file in "protocol/models/" would get subsystem 2 and
    // not 3. Some folders hold the code of two subsystems.
    static const std::pair<const char*, std::set<int>> folders[] = {
        {"app/", {1}},
        {"protocol/models/", {3}},
        {"protocol/", {2}},
        {"account/", {4}},
        {"spectrum_editor/session/", {5}},
        {"spectrum_editor/views/", {6}},
        {"content/", {7, 9}},
        {"node_editor/", {8}},
        {"solution_flow/", {10, 11}},
        {"learning/", {12}},
        {"library/", {13}},
        {"commerce/", {14}},
        {"community/", {15}},
        {"admin/", {16}},
    };
    for (const auto& [prefix, subsystems] : folders)
        if (relativePath.startsWith(QLatin1String(prefix))) return subsystems;
    // A folder not in the table belongs to no subsystem, so a catalogued provider declared there
    // is reported as outside its owner.
    return {};
}

// One provider declaration found in the sources. The file is relative to the source root, and the
// statement is the text between the end of the one before and its own ";", which is left out.
struct Declaration {
    QString variable;
    QString name;
    QString file;
    QString statement;
};

// The ";" that ends the statement running through `at`, skipping those of
// the lambdas and argument lists inside it.
qsizetype statementEnd(const QString& text, qsizetype at) {
    // Counts the brackets opened since `at`. In family<QString>(name, [](...) { return 1; },
    // options); the ";" after "return 1" is met at depth 2, inside the call and the lambda, and is
    // skipped; the last one is met at depth 0.
    int depth = 0;
    for (auto i = at; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'(' || c == u'{' || c == u'[') ++depth;
        else if (c == u')' || c == u'}' || c == u']') --depth;
        else if (c == u';' && depth <= 0) return i;
        // A closing bracket without an opening one means that `at` was itself inside a call or
        // block, and the statement's part ends with that.
        if (depth < 0) return i;
    }
    return text.size();
}

// A provider declaration: a statement that makes one of the state
// container's provider kinds (or a root provider) and gives it a literal
// name; the statement runs from the end of the one before to its ";".
std::vector<Declaration> declarationsIn(const QString& file, const QString& text) {
    // The word boundary in front keeps out longer names that merely end in one of these, such as
    // makePasteBoardNodesProvider<. The "<" is required, so a mention without template arguments
    // does not count.
    static const QRegularExpression maker(QStringLiteral(
        R"(\b(?:platform::state::)?(?:Provider|FutureProvider|NotifierProvider|AsyncNotifierProvider|StreamNotifierProvider|family|notifierFamily|asyncNotifierFamily|rootProvider)\s*<)"));
    // Captures the variable: the first word after const or constexpr that is followed by "=", "{"
    // or "(". In "const FutureProvider<int> lastLoginMethodProvider(" the type is followed by "<",
    // so the match goes on to the variable.
    static const QRegularExpression declared(QStringLiteral(R"(\b(?:const|constexpr)\b[^;{}=]*?\b(\w+)\s*(?:=|\{|\()\s*)"));
    // Accepts the name bare or in QStringLiteral, also on a new line, but only as a literal made
    // up of word characters. A name passed as an expression does not match.
    static const QRegularExpression literal(QStringLiteral(R"re(^\s*(?:QStringLiteral\()?"(\w+)")re"));
    std::vector<Declaration> found;
    qsizetype from = 0;
    for (auto match = maker.match(text, from); match.hasMatch(); match = maker.match(text, from)) {
        const auto at = match.capturedStart();
        // The statement starts after the nearest ";", "}" or "{" before the maker. Where there is
        // none the searches give -1, and adding 1 makes that the start of the text.
        const auto begin = std::max({text.lastIndexOf(u';', at), text.lastIndexOf(u'}', at), text.lastIndexOf(u'{', at),
                                     qsizetype(-1)}) + 1;
        const auto end = statementEnd(text, at);
        // The search goes on behind the statement, so a maker named again inside it, in a lambda
        // for example, is not taken for a second declaration. The at + 1 makes sure that each
        // round moves forward.
        from = std::max(end, at + 1);
        const QString statement = text.mid(begin, end - begin);
        const auto head = declared.match(statement);
        // Makers in statements without const or constexpr, such as a local "auto p = ...", are no
        // declarations for this check.
        if (!head.hasMatch()) continue;
        // The name is the first argument of the maker or of the constructor.
        const QString afterMaker = text.mid(match.capturedEnd(), end - match.capturedEnd());
        // The first bracket after the maker opens the argument list in both forms: the maker's own
        // call in family<QString>(...), and the variable's constructor in FutureProvider<int>
        // name(...). Without a bracket the index is -1; the text is then matched from its start,
        // and the check on open discards the result.
        const auto open = afterMaker.indexOf(QRegularExpression(QStringLiteral(R"([\(\{])")));
        const auto nameMatch = literal.match(afterMaker.mid(open + 1));
        if (open < 0 || !nameMatch.hasMatch()) continue;
        found.push_back({head.captured(1), nameMatch.captured(1), file, statement});
    }
    return found;
}

std::vector<Declaration> declarationsSoFar() {
    // The macro must expand to a string literal with the source root. The prefixes in subsystemsOf
    // and the paths in kKnownDepartures are written relative to it.
    const QDir root(QStringLiteral(LORVAN_SOURCE_DIR));
    std::vector<Declaration> all;
    QDirIterator files(root.path(), {QStringLiteral("*.h"), QStringLiteral("*.cpp")}, QDir::Files,
                       QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString relative = root.relativeFilePath(path);
        if (relative.startsWith(QLatin1String("platform/"))) continue;  // the container's own examples
        QFile file(path);
        // An unreadable file is passed over in silence. The last test looks for some known names
        // to notice a scan that has come up short.
        if (!file.open(QIODevice::ReadOnly)) continue;
        for (auto& declaration : declarationsIn(relative, QString::fromUtf8(file.readAll())))
            all.push_back(std::move(declaration));
    }
    return all;
}

TEST(ProviderCatalogueCheckTest, FindsDeclarationsOfEveryForm) {
    const QString text = QStringLiteral(R"(
inline const platform::state::NotifierProvider<AppKeyNotifier> appKeyProvider{QStringLiteral("appKeyProvider")};
const platform::state::FutureProvider<int> lastLoginMethodProvider(
    QStringLiteral("lastLoginMethodProvider"), [](Ref&) -> QCoro::Task<int> { co_return 1; });
inline const auto playerProvider = platform::state::family<QString>(
    QStringLiteral("playerProvider"), [](Ref& ref, const QString& a) { return 1; }, platform::state::kAutoDispose);
inline const auto mathInputDialogControllerProvider =
    platform::state::notifierFamily<MathInputDialogController>("mathInputDialogControllerProvider");
void f() { auto p = platform::state::Provider<int>(std::move(name), build); }
)");
    // The text has five statements with a maker. The one inside f is left out, as it has no const
    // and its name is not a literal. The other four cover braces, a constructor call, a family,
    // and a bare literal after a line break.
    const auto found = declarationsIn(QStringLiteral("x.h"), text);
    ASSERT_EQ(found.size(), 4u);
    EXPECT_EQ(found[0].variable, QStringLiteral("appKeyProvider"));
    EXPECT_EQ(found[1].name, QStringLiteral("lastLoginMethodProvider"));
    EXPECT_EQ(found[2].variable, QStringLiteral("playerProvider"));
    // This word stands after the lambda, so finding it shows that the ";" in the lambda's body did
    // not end the statement.
    EXPECT_TRUE(found[2].statement.contains(QStringLiteral("kAutoDispose")));
    EXPECT_EQ(found[3].name, QStringLiteral("mathInputDialogControllerProvider"));
}

// Departures from the catalogue in declarations made so far, each waiting
// for its owner: a name the catalogue does not list (such providers are
// declared without a name), or a lifetime other than the catalogue's. The
// check fails on any other departure; a mended one is only noted, so that
// its owner can mend it without waiting for this list.
const std::set<QString> kKnownDepartures = {
    QStringLiteral("unlisted name: app/root/app_theme_settings.h: appThemeSettingsProvider"),
    QStringLiteral("unlisted name: app/shell/update_launcher.cpp: updateLauncherProvider"),
    QStringLiteral("unlisted name: app/shared_views/help_links.h: externalLinkOpenerProvider"),
    // The binding conflict's dialog, a seam that tests replace.
    QStringLiteral("unlisted name: account/sign_in/bind_conflict_dialog.cpp: bindConflictPromptProvider"),
    QStringLiteral("lifetime: app/router/route_learning_access_id_provider.h: routeLearningAccessIdProvider"),
    // Listed under the workspace views (workspace_views), but specified with
    // the editing session's types and declared by it (editor_session).
    QStringLiteral("outside its owner 6: spectrum_editor/session/route/route_inputs.h: routePublishedSpectrumVersionProvider"),
    QStringLiteral(
        "outside its owner 6: spectrum_editor/session/route/editor_session_providers.cpp: editMindmapSessionScopeProvider"),
    QStringLiteral("outside its owner 6: spectrum_editor/session/preferences/workflow_marks.cpp: workflowFlagsProvider"),
    QStringLiteral("outside its owner 6: spectrum_editor/session/loading/product_mind_map_provider.h: productMindMapProvider"),
    QStringLiteral("outside its owner 6: spectrum_editor/session/preferences/workflow_marks.cpp: workflowRemarksProvider"),
};

TEST(ProviderCatalogueCheckTest, EveryNamedProviderDeclaredSoFarIsListedUnderItsOwner) {
    const auto declarations = declarationsSoFar();
    std::set<QString> seen;
    for (const auto& declaration : declarations) seen.insert(declaration.name);
    // Guards the scan itself: if the patterns or the source root stopped matching, there would be
    // no declarations and the loop below would pass without checking anything.
    for (const char* name : {"appVersionProvider", "versionPolicyRefreshProvider", "versionGateProvider", "clientProvider",
                             "appConfigProvider", "playerProvider"})
        EXPECT_TRUE(seen.contains(QString::fromLatin1(name))) << "the check no longer finds " << name;
    std::set<QString> departures;
    for (const auto& declaration : declarations) {
        // Forms the tail of each departure line. The entries of kKnownDepartures are compared as
        // whole strings, so a change to this format or to a prefix below means changing them too.
        const QString where = declaration.file + QStringLiteral(": ") + declaration.name;
        const auto* entry = findInCatalogue(declaration.name.toStdString());
        // A name given by its owner is accepted as it is. Either way the remaining checks are
        // skipped, since they need a catalogue entry.
        if (entry == nullptr) {
            const auto given = namesGivenByOwners();
            if (std::find(given.begin(), given.end(), declaration.name.toStdString()) == given.end())
                departures.insert(QStringLiteral("unlisted name: ") + where);
            continue;
        }
        if (declaration.variable != declaration.name) departures.insert(QStringLiteral("another variable: ") + where);
        // The shell sits below every subsystem, so it may declare a provider
        // that a later one owns; a later subsystem declares only its own.
        const auto subsystems = subsystemsOf(declaration.file);
        if (!subsystems.contains(entry->owner) && !subsystems.contains(1))
            departures.insert(QStringLiteral("outside its owner %1: ").arg(entry->owner) + where);
        // The first letter is left off so that both autoDispose and kAutoDispose are found.
        const bool disposes = declaration.statement.contains(QStringLiteral("utoDispose")) ||
                              declaration.statement.contains(QStringLiteral("catalogueOptions"));
        // Works in both directions: a statement that disposes although the catalogue keeps the
        // provider, and one that keeps it although the catalogue says it lives while in use.
        if (disposes != (entry->life == Entry::Life::use)) departures.insert(QStringLiteral("lifetime: ") + where);
        if (entry->root && !declaration.statement.contains(QStringLiteral("rootProvider")))
            departures.insert(QStringLiteral("not a root provider: ") + where);
        // Taking the options from the catalogue is enough here, as catalogueOptions passes the
        // opt-out on; the options test above shows it for adminStatusProvider.
        if (entry->neverRetried && !declaration.statement.contains(QStringLiteral("Retry::never")) &&
            !declaration.statement.contains(QStringLiteral("catalogueOptions")))
            departures.insert(QStringLiteral("retried: ") + where);
    }
    // The departures are in a set, so a provider found twice in one file with the same mismatch is
    // reported once.
    for (const auto& departure : departures)
        EXPECT_TRUE(kKnownDepartures.contains(departure)) << departure.toStdString();
    for (const auto& known : kKnownDepartures)
        if (!departures.contains(known)) std::printf("mended, drop it from kKnownDepartures: %s\n", qPrintable(known));
}

}  // namespace
}  // namespace app::state
