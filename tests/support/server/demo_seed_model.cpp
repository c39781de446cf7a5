/*
 * Puts demo spectra made from a fixed list of fixtures into accounts and answers the admin calls
 * that ask for it. install() binds the endpoints and hands deploy modes on as their wire names. A
 * named seed goes into the caller's own account, while the review calls name a phone, which
 * resolve() turns into a Target holding the facts their checks need. Content comes from
 * fixtureDocument() and is written to the shared SpectrumModel, either as a new demo by create()
 * or over an existing one by overwrite(). This model's own JSON file keeps the accounts it had
 * created and an audit trail, which the constructor loads and log() saves.
 */
#include "support/server/demo_seed_model.h"

#include "protocol/models/admin_demo_credit.h"
#include "protocol/wire_enum.h"
#include "support/records/demo_spectrum_builder.h"
#include "support/records/edit_spectrum_builder.h"
#include "support/server/account_model.h"
#include "support/server/record_responses.h"
#include "support/server/recorded_request.h"
#include "support/server/spectrum_model.h"
#include "support/server/test_server.h"

#include <QDateTime>

#include <algorithm>

namespace testing_support {

namespace {

using protocol::models::AdminDemoSpectrumFixtureInfo;
using protocol::models::AdminDemoSpectrumFixtureListResult;
using protocol::models::AdminNamedDemoSpectrumSeedResult;
using protocol::models::AdminReviewDemoSeedApplyResult;
using protocol::models::AdminReviewDemoSeedPreviewResult;
using protocol::models::DemoDeployMode;
using protocol::models::DemoSeedDraftOverwriteResult;
using protocol::models::DemoSeedOverwriteResult;
using protocol::models::ReviewDemoSeedDedupeAction;
using protocol::models::ReviewDemoSeedDedupePolicy;
using protocol::models::ReviewDemoSeedExistingMatch;

// Wire names of the two deploy modes handled here. They must equal what protocol::enumName() gives
// for DemoDeployMode, because modes are compared as text from install() onwards.
const QString kDraft = QStringLiteral("draftOnly");
const QString kPublished = QStringLiteral("publishedProductOnly");
// Lowest id a demo product can get; create() goes above it once products with that id or a higher
// one exist.
constexpr std::int64_t kFirstDemoProductId = 7601;

// The JSON values hold std::string, and toStdString() encodes as UTF-8, so the Chinese titles and
// hints survive the step from Qt's UTF-16.
std::string utf8(const QString& text) { return text.toStdString(); }

std::vector<DemoDeployMode> modes(const std::vector<QString>& names) {
    std::vector<DemoDeployMode> out;
    for (const auto& name : names) out.push_back(protocol::enumFromName<DemoDeployMode>(name));
    return out;
}

// The mode itself is checked first, so a name other than the two is turned down even by a fixture
// that declares no modes. An empty list then means both: quadratic-function-open-demo takes
// draftOnly and publishedProductOnly, while similar-triangles-draft-demo takes draftOnly alone.
bool supports(const DemoSeedModel::Fixture& fixture, const QString& mode) {
    if (mode != kDraft && mode != kPublished) return false;
    return fixture.supported.empty() ||
           std::find(fixture.supported.begin(), fixture.supported.end(), mode) != fixture.supported.end();
}

// Matches the key exactly, without trimming. The pointer leads into the static list of fixtures(),
// so it stays valid while the program runs and Target can hold it.
const DemoSeedModel::Fixture* fixtureOf(const QString& key) {
    for (const auto& fixture : DemoSeedModel::fixtures())
        if (fixture.key == key) return &fixture;
    return nullptr;
}

// arg() fills the lowest marker still left, so the title goes in first and must not itself contain
// text such as %1, which the second call would replace with the id.
QString authorHint(const DemoSeedModel::Fixture& fixture, std::int64_t spectrumId) {
    return QStringLiteral("作者端：题谱库 →「%1」(spectrumId=%2)").arg(fixture.title).arg(spectrumId);
}

// Takes a product id, so callers build it only for a demo that has one.
QString learningHint(std::int64_t productId) {
    return QStringLiteral("已发布题谱菜单 → 产品 %1 →「免费授予作者本人」后可进入学习态").arg(productId);
}

}  // namespace

// Why a seed for this phone, fixture and mode would or would not go.
struct DemoSeedModel::Target {
    QString phone;
    // Kept as given, unlike the phone: a key with spaces around it finds no fixture.
    QString key;
    QString mode;
    // Null for an unknown key. modeSupported() tests it before use, and the other readers have to
    // do the same.
    const Fixture* fixture = nullptr;
    // Null when no account has this phone. The account belongs to AccountModel; after creating
    // one, apply() resolves the whole target again instead of patching this pointer.
    const AccountModel::AuthUser* user = nullptr;
    bool allowListed = false;
    // Can be true only when an account was found, since the operator check needs its id.
    bool isOperator = false;
    [[nodiscard]] bool modeSupported() const { return fixture && supports(*fixture, mode); }
    // Covers the target account alone, not the fixture or mode. The allow list is asked first, so
    // an operator's phone that is not listed gets the allow list reason. A missing account is no
    // block here; callers handle that case themselves.
    [[nodiscard]] std::optional<QString> blockReason() const {
        if (!allowListed) return QStringLiteral("目标手机号不在审核账号白名单内");
        if (isOperator) return QStringLiteral("不能对管理员账号代操作");
        return std::nullopt;
    }
    // Can pass for a listed phone that has no account yet, which is why previewJson() also looks
    // at needsCreate before it reports readiness.
    [[nodiscard]] bool auditPassed() const { return !blockReason() && fixture && modeSupported(); }
};

// Built on the first call and never changed, which the pointers given out by fixtureOf() rely on.
// The three entries cover the three cases of supports(): both modes declared, draft only, and none
// declared.
const std::vector<DemoSeedModel::Fixture>& DemoSeedModel::fixtures() {
    // The default fixture is built like the library's seeded draft of the
    // same key, so both roads show one spectrum.
    static const std::vector<Fixture> all = {
        {QStringLiteral("linear-relation-demo"), QStringLiteral("线性关系示例"),
         QStringLiteral("一次函数与线性关系：图像、表格、解析式三种表示与典型题，含公式、表格与解题流程。"),
         {kDraft, kPublished}, {kDraft}, 32, 20261604},
        {QStringLiteral("similar-triangles-draft-demo"), QStringLiteral("相似三角形（仅草稿）"),
         QStringLiteral("相似三角形的判定与性质，只作草稿示例，不可发布。"), {kDraft}, {}, 44, 20261605},
        {QStringLiteral("quadratic-function-open-demo"), QStringLiteral("二次函数图像与性质"),
         QStringLiteral("顶点式、交点式与最值问题；未声明部署模式。"), {}, {}, 58, 20261606},
    };
    return all;
}

// Makes the full edit document for one demo: a tree from one of two builders, then the demo's own
// ids, owner and texts laid over it. It stores nothing; create() and overwrite() do that. The
// owner id must be a UUID, since it is parsed for every key, also for those that end up with a
// generated tree.
Json DemoSeedModel::fixtureDocument(const Fixture& fixture, std::int64_t spectrumId, std::int64_t editId,
                                    const QString& ownerAuthUserId) {
    // A key of the library's standard demos gets their tree; the console's own keys a generated one.
    const auto standard = buildDemoSpectrum(fixture.key, spectrumId, editId, protocol::Uuid::parse(ownerAuthUserId));
    // The fixture's nodes and seed count only when the library has no tree for the key.
    Json doc = (standard ? *standard : buildEditSpectrum({.nodes = fixture.nodes, .seed = fixture.seed}))->toJson();
    doc["id"] = editId;
    doc["spectrumId"] = spectrumId;
    doc["ownerId"] = utf8(ownerAuthUserId);
    // A starting value: overwrite() puts the demo's stored order back in its place.
    doc["displayOrder"] = 0;
    // The mark demosOf() searches for. Without it the spectrum would not count as a demo, so
    // apply() would not skip a repeat and overwrite() would refuse it.
    doc["demoSeedFixtureKey"] = utf8(fixture.key);
    // A reference into doc, so the lines below change the document itself.
    auto& spectrum = doc["spectrum"];
    spectrum["id"] = spectrumId;
    spectrum["spectrumName"] = utf8(fixture.title);
    // The description is stored as rich text, a list of insert operations encoded as a string, not
    // as plain text. A description X becomes [{"insert":"X\n"}]; the closing newline ends its
    // paragraph.
    spectrum["description"] = platform::json::encode(Json::array({Json{{"insert", utf8(fixture.description) + "\n"}}}));
    // Right for a new demo; overwrite() replaces it with the stored version plus one.
    spectrum["spectrumVersion"] = 1;
    // Seeding one fixture twice starts from the same content both times, so the finished document
    // goes through withFreshIds() as the last step and callers must use what it returns.
    return SpectrumModel::withFreshIds(doc);
}

// store_ takes its path from options_, because the parameter has been moved from by then; options_
// therefore has to be declared before store_ in the class. load() may create accounts through
// options_, so it runs in the body, when all members are ready.
DemoSeedModel::DemoSeedModel(AccountModel& accounts, SpectrumModel& spectra, Options options)
    : accounts_(accounts), spectra_(spectra), options_(std::move(options)), store_(options_.filePath) {
    load();
}

// Gathers facts and refuses nothing, so a preview can report several problems at once while
// apply() and overwrite() stop at the first.
DemoSeedModel::Target DemoSeedModel::resolve(const QString& phone, const QString& key, const QString& mode) const {
    Target target{.phone = phone.trimmed(), .key = key, .mode = mode, .fixture = fixtureOf(key)};
    // An account without a phone never matches, even when the requested phone is empty, because an
    // unset optional is not equal to a string.
    target.user = accounts_.findUser([&](const AccountModel::AuthUser& u) { return u.phone == target.phone; });
    // Compares the trimmed phone with the listed text as it stands, so the configured entries must
    // be written without spaces around them.
    target.allowListed = std::find(options_.reviewPhones.begin(), options_.reviewPhones.end(), target.phone) !=
                         options_.reviewPhones.end();
    // The order matters: the account must exist before its id is read, and the callback may be
    // unset, in which case no account counts as an operator.
    target.isOperator = target.user && options_.isOperatorAccount && options_.isOperatorAccount(target.user->authUserId);
    return target;
}

// Finds the owner's spectra that carry this fixture key and are in exactly the wanted state. A
// spectrum is published when one of the owner's products points to it: with product 7601 on
// spectrum 12, spectrum 12 is listed for published and left out for drafts. The two modes thus
// never share a match, in apply()'s duplicate check or in overwrite()'s target check.
std::vector<DemoSeedModel::Demo> DemoSeedModel::demosOf(const QString& owner, const QString& key, bool published) const {
    std::map<std::int64_t, std::int64_t> products;
    // Indexed by spectrum id for the lookup below. If several products point to one spectrum, the
    // last one read is kept.
    for (const auto& product : spectra_.store().productsOf(owner))
        products[product.value("spectrumId", std::int64_t{0})] = product.value("id", std::int64_t{0});
    std::vector<Demo> demos;
    for (const auto& row : spectra_.store().indexFields(owner)) {
        if (row.demoSeedFixtureKey != key) continue;
        const auto product = products.find(row.header.id);
        const bool isPublished = product != products.end();
        if (isPublished != published) continue;
        demos.push_back({.spectrumId = row.header.id,
                         .editId = row.header.editId,
                         .productId = isPublished ? std::optional(product->second) : std::nullopt});
    }
    return demos;
}

// Stores a new demo and, when published, a product holding the same spectrum content. Callers must
// have checked that the fixture supports the mode, as nothing is checked here. The product's
// display order is the number of products the owner already has, counted before this one is added,
// so after two products it gets 2 and comes last.
DemoSeedModel::Demo DemoSeedModel::create(const Fixture& fixture, const QString& owner, bool published) {
    const std::int64_t id = spectra_.store().nextSpectrumId();
    // Edit ids lie 4000 above spectrum ids, so spectrum 12 has edit id 4012. overwrite() uses the
    // same sum in its answers, so the two have to change together.
    const Demo demo{.spectrumId = id, .editId = id + 4000};
    Json doc = fixtureDocument(fixture, demo.spectrumId, demo.editId, owner);
    spectra_.addSpectrum(owner, doc);
    // The draft's result has no product id, and callers read that as not published.
    if (!published) return demo;
    std::int64_t productId = kFirstDemoProductId;
    // Looks at the products of all owners, since ids are shared between them. With none, or only
    // lower ids, the result is 7601; with a product 9000 present it is 9001.
    for (const auto& [productOwner, product] : spectra_.store().allProducts())
        productId = std::max(productId, product.value("id", std::int64_t{0}) + 1);
    // Looked up for its author id; without an account or an author id, the owner's account id
    // stands in as the author.
    const auto* user = accounts_.findUser([&](const AccountModel::AuthUser& u) { return u.authUserId == owner; });
    // The demo bypass: free, and through moderation at once.
    spectra_.addProduct(productId, owner,
                        Json{{"__className__", "SpectrumProduct"},
                             {"id", productId},
                             {"spectrumId", id},
                             {"sourceSpectrumId", id},
                             {"spectrum", doc["spectrum"]},
                             {"name", utf8(fixture.title)},
                             {"price", 0.0},
                             {"discribtion", utf8(fixture.description)},
                             {"moderationStatus", "passed"},
                             {"frozenByOwnerDeletion", false},
                             {"authorId", utf8(user && user->authorId ? *user->authorId : owner)},
                             {"authUserId", utf8(owner)},
                             {"publishedDisplayOrder", static_cast<std::int64_t>(spectra_.store().productsOf(owner).size())},
                             {"publishedMother", true}});
    return {.spectrumId = demo.spectrumId, .editId = demo.editId, .productId = productId};
}

// Seeds into the caller's own account, so there is no phone, allow list or confirm phrase, and no
// search for an earlier demo: each successful call adds another one. The request's authorization
// must belong to a known account, whose id becomes the owner.
Response DemoSeedModel::seedNamed(const RecordedRequest& request, const QString& key, const QString& mode) {
    const auto* caller = accounts_.callerOf(request.authorization());
    const auto deployMode = protocol::enumFromName<DemoDeployMode>(mode);
    // Starts out as a failure that already names the mode and key, so the early returns only add
    // an error code and message.
    AdminNamedDemoSpectrumSeedResult::Fields fields{.success = false, .deployMode = deployMode, .fixtureKey = key};
    const auto* fixture = fixtureOf(key);
    // Has to come before the mode check, which takes the fixture by reference.
    if (!fixture) {
        fields.errorCode = QStringLiteral("fixtureNotFound");
        fields.errorMessage = QStringLiteral("未找到 demo fixture：") + key;
        return recordReply(*AdminNamedDemoSpectrumSeedResult::create(std::move(fields)));
    }
    // For example, similar-triangles-draft-demo with publishedProductOnly ends here, before
    // anything is written.
    if (!supports(*fixture, mode)) {
        fields.errorCode = QStringLiteral("deployModeNotSupported");
        fields.errorMessage = QStringLiteral("该 fixture 不支持部署模式 ") + mode;
        return recordReply(*AdminNamedDemoSpectrumSeedResult::create(std::move(fields)));
    }
    const bool published = mode == kPublished;
    const Demo demo = create(*fixture, caller->authUserId, published);
    // create() gives back ids only, so the stored document is read again for its root nodes. roots
    // refers into row, which must stay alive until it has been used.
    const auto row = spectra_.store().spectrum(demo.spectrumId);
    const auto& roots = row->doc["spectrum"]["rootNodeOrder"];
    fields.success = true;
    fields.spectrumId = demo.spectrumId;
    fields.editSpectrumId = demo.editId;
    // Reports the first root only, and leaves the field unset for a spectrum without root nodes.
    if (roots.is_array() && !roots.empty()) fields.rootNodeId = protocol::Uuid::parse(roots[0].get<std::string>());
    fields.authorClientHint = authorHint(*fixture, demo.spectrumId);
    fields.authorClientHintNote = published ? QStringLiteral("草稿与已发布产品同在作者端；学习入口需自授权")
                                            : QStringLiteral("仅草稿：在作者端题谱库中打开即可编辑");
    fields.createdAt = protocol::Timestamp::now();
    fields.verificationErrors = std::vector<QString>{};
    // Set for a published seed only; a draft answer carries neither a product id nor a learning
    // hint.
    if (demo.productId) {
        fields.spectrumProductId = *demo.productId;
        fields.learningClientHint = learningHint(*demo.productId);
    }
    // Reached only after a successful seed, so refused calls leave no audit entry. The reason is
    // empty because this call takes none.
    log(caller->authUserId, caller->phone.value_or(QString()), QStringLiteral("seedNamed:") + mode, QString(), key);
    return recordReply(*AdminNamedDemoSpectrumSeedResult::create(std::move(fields)));
}

// Reports what apply() would meet, without writing. It must cope with every gap in the target, so
// the account and the fixture are tested before use and an unknown key still gets an answer with a
// warning.
Json DemoSeedModel::previewJson(const QString& operatorId, const Target& target) const {
    std::vector<protocol::models::Ptr<ReviewDemoSeedExistingMatch>> matches;
    // Without both an account and a known fixture there is nothing to compare, and the list of
    // matches stays empty.
    if (target.user && target.fixture) {
        for (const auto& demo : demosOf(target.user->authUserId, target.key, target.mode == kPublished)) {
            QString summary = QStringLiteral("「%1」spectrumId=%2").arg(target.fixture->title).arg(demo.spectrumId);
            if (demo.productId) summary += QStringLiteral("，product=%1").arg(*demo.productId);
            matches.push_back(ReviewDemoSeedExistingMatch::create(
                {.spectrumId = demo.spectrumId,
                 .editSpectrumId = demo.editId,
                 .spectrumProductId = demo.productId,
                 .authorClientHint = authorHint(*target.fixture, demo.spectrumId),
                 .learningClientHint = demo.productId ? std::optional(learningHint(*demo.productId)) : std::nullopt,
                 .matchSummary = summary}));
        }
    }
    // Offered for listed phones only; any other phone gets the block reason and no hint about
    // creating an account.
    const bool needsCreate = !target.user && target.allowListed;
    // Rests on the audit of the requested mode, though both modes are reported. For an existing,
    // listed, non-operator account and similar-triangles-draft-demo, asking for draftOnly gives
    // draft ready and published not; asking for publishedProductOnly fails the audit, so both are
    // false. ready also implies a known fixture, which makes the dereferences in the record below
    // valid.
    const bool ready = target.auditPassed() && !needsCreate;
    std::vector<QString> warnings;
    if (!target.fixture) warnings.push_back(QStringLiteral("未知的 fixture key：") + target.key);
    else if (!target.modeSupported()) warnings.push_back(QStringLiteral("该 fixture 不支持部署模式 ") + target.mode);
    if (needsCreate) warnings.push_back(QStringLiteral("目标账号不存在：勾选 ensure 后写库时创建"));
    // Both values are taken before the record is built: its initializers run in order, and matches
    // is moved away before hasExistingMatch and dedupeHint are set.
    const bool hasMatch = !matches.empty();
    const auto count = matches.size();
    return AdminReviewDemoSeedPreviewResult::create(
               {.operatorAdminId = protocol::Uuid::parse(operatorId),
                .targetPhone = target.phone,
                .targetAuthUserId = target.user ? std::optional(protocol::Uuid::parse(target.user->authUserId)) : std::nullopt,
                .needsAccountCreate = needsCreate,
                .rejectsAdminAccount = target.isOperator,
                .fixtureKey = target.key,
                .deployMode = protocol::enumFromName<DemoDeployMode>(target.mode),
                .fixtureKeySupported = target.fixture != nullptr,
                .deployModeSupported = target.modeSupported(),
                .auditPassed = target.auditPassed(),
                .blockReason = target.blockReason(),
                .warnings = std::move(warnings),
                .readyForDraftSeed = ready && supports(*target.fixture, kDraft),
                .readyForPublishedProductOnly = ready && supports(*target.fixture, kPublished),
                .note = QStringLiteral("预检不写库；写库须填写 reason 并输入确认短语。"),
                .existingMatches = std::move(matches),
                .hasExistingMatch = hasMatch,
                .dedupeHint = hasMatch ? std::optional(QStringLiteral("已有 %1 份同 fixture demo：skipIfExists 跳过并返回已有 ID，"
                                                                      "forceNew 再建一份")
                                                           .arg(count))
                                       : std::nullopt})
        ->toJson();
}

Response DemoSeedModel::preview(const RecordedRequest& request, const QString& phone, const QString& key,
                                const QString& mode) {
    const auto* caller = accounts_.callerOf(request.authorization());
    return Response::json(previewJson(caller->authUserId, resolve(phone, key, mode)));
}

// Checks first and writes last: confirm phrase, reason, target account, fixture, mode, missing
// account, then the dry run, and only after these the account and the demo. The first failed check
// decides the guard reason. The answer repeats the request's data in every case, so a refusal can
// still be matched to its call.
Response DemoSeedModel::apply(const RecordedRequest& request, const QString& phone, const QString& key,
                              const QString& mode, const QString& reason, const QString& confirmProduction,
                              bool ensureAccount, bool dryRun, const QString& dedupePolicy) {
    const auto* caller = accounts_.callerOf(request.authorization());
    const QString operatorId = caller->authUserId;
    // Not const, because it is resolved again once an account has been created.
    Target target = resolve(phone, key, mode);
    // An unset phrase never counts as confirmed, so without one configured every apply is refused,
    // dry runs included. Only the typed text is trimmed.
    const bool confirmed = !options_.confirmPhrase.isEmpty() && confirmProduction.trimmed() == options_.confirmPhrase;
    AdminReviewDemoSeedApplyResult::Fields fields{
        .operatorAdminId = protocol::Uuid::parse(operatorId),
        .targetAuthUserId = target.user ? std::optional(protocol::Uuid::parse(target.user->authUserId)) : std::nullopt,
        .targetPhone = target.phone,
        .reason = reason.trimmed(),
        .fixtureKey = key,
        .deployMode = protocol::enumFromName<DemoDeployMode>(mode),
        .confirmedProduction = confirmed,
        .dryRun = dryRun,
        .applied = false,
        .success = false,
        .accountApplied = false,
        .seedSuccess = false,
        .auditPassedBeforeApply = target.auditPassed(),
        .warnings = std::vector<QString>{},
        .repeatApplyWarning = QString(),
        .dedupePolicy = protocol::enumFromName<ReviewDemoSeedDedupePolicy>(dedupePolicy),
    };
    // Moves fields into the reply, so it may run once and its result has to be returned at once.
    const auto refuse = [&](const QString& why) {
        fields.guardReason = why;
        return recordReply(*AdminReviewDemoSeedApplyResult::create(std::move(fields)));
    };
    if (!confirmed) return refuse(QStringLiteral("确认短语不匹配"));
    if (reason.trimmed().isEmpty()) return refuse(QStringLiteral("reason 不能为空"));
    if (const auto block = target.blockReason()) return refuse(*block);
    if (!target.fixture) return refuse(QStringLiteral("未知的 fixture key：") + key);
    if (!target.modeSupported()) return refuse(QStringLiteral("该 fixture 不支持部署模式 ") + mode);
    // Creating an account takes the caller's explicit consent; without it a missing account ends
    // the call.
    if (!target.user && !ensureAccount) return refuse(QStringLiteral("目标账号不存在，且未勾选 ensure 审核账号"));
    // Placed after the checks, so success here means the request itself would be accepted. applied
    // and seedSuccess stay false, account creation is not tried and no audit entry is written.
    if (dryRun) {
        fields.success = true;
        fields.note = QStringLiteral("dryRun：未写库");
        return recordReply(*AdminReviewDemoSeedApplyResult::create(std::move(fields)));
    }
    if (!target.user) {
        if (!options_.createAccount) return refuse(QStringLiteral("无法创建审核账号"));
        // Remembered so that load() can create the account again after a restart. It reaches the
        // file with the save in log() further down.
        registered_[target.phone] = options_.createAccount(target.phone);
        // The old target still has a null user. Resolving again picks up the new account by its
        // phone, and the check after it covers a callback that left no such account.
        target = resolve(phone, key, mode);
        if (!target.user) return refuse(QStringLiteral("无法创建审核账号"));
        fields.accountApplied = true;
        fields.targetAuthUserId = protocol::Uuid::parse(target.user->authUserId);
    }
    const bool published = mode == kPublished;
    // Counts demos in the requested mode only, so an existing draft does not stop a published
    // seed.
    const auto existing = demosOf(target.user->authUserId, key, published);
    Demo demo;
    bool created = false;
    // Any policy other than forceNew reuses the first match, so repeating a call does not pile up
    // copies.
    if (!existing.empty() && dedupePolicy != QStringLiteral("forceNew")) {
        demo = existing.front();
        fields.dedupeAction = ReviewDemoSeedDedupeAction::skipped;
        fields.repeatApplyWarning = QStringLiteral("目标账号已有合格 demo，已跳过写库");
    } else {
        demo = create(*target.fixture, target.user->authUserId, published);
        created = true;
        fields.applied = true;
        fields.dedupeAction = ReviewDemoSeedDedupeAction::created;
        // The number was taken before the new demo was made: a warning of one means the account
        // now has two.
        if (!existing.empty())
            fields.repeatApplyWarning = QStringLiteral("目标账号已有 %1 份同 fixture demo，本次仍新建一份").arg(existing.size());
    }
    // A skipped seed succeeds as well, as the account has its demo either way; applied and
    // dedupeAction tell the two apart.
    fields.success = true;
    fields.seedSuccess = true;
    fields.spectrumId = demo.spectrumId;
    fields.editSpectrumId = demo.editId;
    fields.spectrumProductId = demo.productId;
    fields.authorClientHint = authorHint(*target.fixture, demo.spectrumId);
    if (demo.productId) fields.learningClientHint = learningHint(*demo.productId);
    fields.note = QStringLiteral("资产归属目标账号；未签发目标用户 session。");
    // Both outcomes are logged, for example as apply:draftOnly:created or apply:draftOnly:skipped.
    log(operatorId, target.phone,
        QStringLiteral("apply:%1:%2").arg(mode, created ? QStringLiteral("created") : QStringLiteral("skipped")),
        reason.trimmed(), key);
    return recordReply(*AdminReviewDemoSeedApplyResult::create(std::move(fields)));
}

// Puts a demo back to its fixture's content while it keeps its ids. The spectrum must already be a
// demo of this account, fixture and state, so unlike apply() it creates neither accounts nor
// spectra. One body serves both endpoints, and published picks the mode, the record type of the
// answer and whether the product is refreshed.
Response DemoSeedModel::overwrite(const RecordedRequest& request, bool published, const QString& phone,
                                  std::int64_t spectrumId, const QString& key, const QString& reason,
                                  const QString& confirmProduction) {
    const auto* caller = accounts_.callerOf(request.authorization());
    const Target target = resolve(phone, key, published ? kPublished : kDraft);
    // Begins as a failure; the checks fill in the error, and success is set only once the writes
    // are done.
    struct Outcome {
        bool success = false;
        std::optional<std::int64_t> productId;
        QString message;
        std::optional<QString> errorCode;
    } outcome;
    // Captures by reference, so it reports outcome as it stands when called. The draft record has
    // no field for a product id, hence the two branches.
    const auto answer = [&] {
        if (published)
            return recordReply(*DemoSeedOverwriteResult::create({.success = outcome.success,
                                                                 .spectrumId = spectrumId,
                                                                 .editSpectrumId = spectrumId + 4000,
                                                                 .spectrumProductId = outcome.productId,
                                                                 .fixtureKey = key,
                                                                 .message = outcome.message,
                                                                 .errorCode = outcome.errorCode}));
        return recordReply(*DemoSeedDraftOverwriteResult::create({.success = outcome.success,
                                                                  .spectrumId = spectrumId,
                                                                  .editSpectrumId = spectrumId + 4000,
                                                                  .fixtureKey = key,
                                                                  .message = outcome.message,
                                                                  .errorCode = outcome.errorCode}));
    };
    const auto refuse = [&](const char* code, const QString& message) {
        outcome.errorCode = QString::fromLatin1(code);
        outcome.message = message;
        return answer();
    };
    if (options_.confirmPhrase.isEmpty() || confirmProduction.trimmed() != options_.confirmPhrase)
        return refuse("confirmMismatch", QStringLiteral("确认短语不匹配"));
    if (reason.trimmed().isEmpty()) return refuse("reasonRequired", QStringLiteral("reason 不能为空"));
    if (const auto block = target.blockReason()) return refuse("targetBlocked", *block);
    if (!target.user) return refuse("targetNotFound", QStringLiteral("目标账号不存在"));
    if (!target.fixture) return refuse("fixtureNotFound", QStringLiteral("未找到 demo fixture：") + key);
    // The id from the request is accepted only if it appears in this list. An ordinary spectrum of
    // the same account, another fixture's demo, or a published demo sent to the draft call gets
    // targetNotDemo and stays untouched.
    const auto demos = demosOf(target.user->authUserId, key, published);
    const auto demo = std::find_if(demos.begin(), demos.end(), [&](const Demo& d) { return d.spectrumId == spectrumId; });
    if (demo == demos.end())
        return refuse("targetNotDemo", published ? QStringLiteral("目标题谱不是该账号此 fixture 的已发布示例")
                                                 : QStringLiteral("目标题谱不是该账号此 fixture 的示例草稿"));
    // The fixture's content under the demo's own ids, one version on, so
    // an editor still open on the old content meets a version conflict.
    const auto row = spectra_.store().spectrum(spectrumId);
    // Uses the edit id from the store's index, so the demo keeps the one it has.
    Json doc = fixtureDocument(*target.fixture, spectrumId, demo->editId, target.user->authUserId);
    // Keeps the demo's place in the author's list, which the fixture's 0 would reset.
    doc["displayOrder"] = row->doc.value("displayOrder", Json(0));
    // With version 3 stored, the restored document becomes version 4; the fixture's own 1 would
    // put it behind the copy an editor holds.
    doc["spectrum"]["spectrumVersion"] = row->version + 1;
    spectra_.addSpectrum(target.user->authUserId, doc);
    if (published) {
        // Only the product's spectrum content is replaced; its name, price and the rest stay. The
        // product id is set here because demosOf() gives one for every published match.
        auto product = spectra_.store().product(*demo->productId);
        if (product) {
            (*product)["spectrum"] = doc["spectrum"];
            spectra_.addProduct(*demo->productId, target.user->authUserId, *product);
        }
        outcome.productId = demo->productId;
    }
    outcome.success = true;
    outcome.message = QStringLiteral("已恢复为标准 fixture 内容");
    // Logged after the writes, with the spectrum id in the action, for example
    // overwrite:draftOnly:12.
    log(caller->authUserId, target.phone,
        QStringLiteral("overwrite:%1:%2").arg(published ? kPublished : kDraft).arg(spectrumId), reason.trimmed(), key);
    return answer();
}

// Adds an entry and saves the whole state at once, which also writes accounts newly put in
// registered_.
void DemoSeedModel::log(const QString& operatorId, const QString& phone, const QString& action, const QString& reason,
                        const QString& key) {
    audit_.push_back(Json{{"operator", utf8(operatorId)},
                          {"target", utf8(phone)},
                          {"action", utf8(action)},
                          {"fixtureKey", utf8(key)},
                          {"reason", utf8(reason)},
                          {"at", wireTime(QDateTime::currentMSecsSinceEpoch())}});
    save();
}

// Brings back the registered accounts and the audit trail. A missing file, or one whose top level
// is not an object, leaves both empty.
void DemoSeedModel::load() {
    const auto stored = store_.load();
    if (!stored || !stored->is_object()) return;
    // Held in a named variable because items() only refers to its object; looping over a temporary
    // would leave that reference dangling.
    const Json registered = stored->value("registered", Json::object());
    for (const auto& [phone, id] : registered.items()) {
        const QString number = QString::fromStdString(phone);
        // Creates the account only when no account has the phone, so one that is already there is
        // not made a second time. Without the callback, the entry is still kept.
        if (options_.createAccount &&
            !accounts_.findUser([&](const AccountModel::AuthUser& u) { return u.phone == number; }))
            options_.createAccount(number);
        registered_[number] = QString::fromStdString(id.get<std::string>());
    }
    const Json audit = stored->value("audit", Json::array());
    for (const auto& entry : audit) audit_.push_back(entry);
}

// Writes both parts in full each time. The demo spectra are not among them, as they live in the
// SpectrumModel.
void DemoSeedModel::save() const {
    Json registered = Json::object();
    for (const auto& [phone, id] : registered_) registered[utf8(phone)] = utf8(id);
    store_.save(Json{{"registered", std::move(registered)}, {"audit", Json(audit_)}});
}

// All handlers but the fixture list capture this, so the model has to outlive the server's use of
// them. The enum arguments become wire names here, which is the form the methods compare and log.
void DemoSeedModel::install(TestServer& server) {
    auto& debug = server.endpoints().adminAiDebug;
    // Needs no capture, since the fixture list and the default key are static. An empty supported
    // list is sent as empty, although supports() reads it as both modes.
    debug.listNamedDemoSpectrumFixtures = [](const RecordedRequest&) {
        std::vector<protocol::models::Ptr<AdminDemoSpectrumFixtureInfo>> infos;
        for (const auto& fixture : fixtures())
            infos.push_back(AdminDemoSpectrumFixtureInfo::create({.key = fixture.key,
                                                                  .title = fixture.title,
                                                                  .description = fixture.description,
                                                                  .supportedDeployModes = modes(fixture.supported),
                                                                  .recommendedDeployModes = modes(fixture.recommended),
                                                                  .isDefault = fixture.key == defaultFixtureKey()}));
        return recordReply(
            *AdminDemoSpectrumFixtureListResult::create({.fixtures = std::move(infos), .defaultFixtureKey = defaultFixtureKey()}));
    };
    debug.seedNamedDemoSpectrum = [this](const RecordedRequest& request, const QString& key, DemoDeployMode mode) {
        return seedNamed(request, key, protocol::enumName(mode));
    };
    auto& review = server.endpoints().adminReviewDemoSeed;
    review.previewReviewDemoSeedForAccount = [this](const RecordedRequest& request, const QString& phone,
                                                    const QString& key, DemoDeployMode mode) {
        return preview(request, phone, key, protocol::enumName(mode));
    };
    review.applyReviewDemoSeedForAccount = [this](const RecordedRequest& request, const QString& phone,
                                                  const QString& key, DemoDeployMode mode, const QString& reason,
                                                  const QString& confirm, bool ensureAccount, bool dryRun,
                                                  ReviewDemoSeedDedupePolicy policy) {
        return apply(request, phone, key, protocol::enumName(mode), reason, confirm, ensureAccount, dryRun,
                     protocol::enumName(policy));
    };
    // Differs from the next handler only in the flag for published, which also decides the record
    // type the client gets back.
    review.overwriteReviewDemoSeedDraftForAccount = [this](const RecordedRequest& request, const QString& phone,
                                                           std::int64_t spectrumId, const QString& key,
                                                           const QString& reason, const QString& confirm) {
        return overwrite(request, false, phone, spectrumId, key, reason, confirm);
    };
    review.overwriteReviewDemoSeedPublishedForAccount = [this](const RecordedRequest& request, const QString& phone,
                                                               std::int64_t spectrumId, const QString& key,
                                                               const QString& reason, const QString& confirm) {
        return overwrite(request, true, phone, spectrumId, key, reason, confirm);
    };
}

}  // namespace testing_support
