/*
 * Exercises a key-value store kept in one JSON file, with the temp-directory fixture holding the
 * file. Tests either change values through the store or plant raw bytes, then look at three
 * things: the exact bytes on disk, the copies set aside as prefs.json.corrupt-*, and the debug
 * lines logged on the way. A second store opened on the same path shows what reached the disk,
 * since it shares no memory with the first. Refused and failed changes are checked on both sides,
 * file and memory.
 */
#include "platform/storage/key_value_file.h"

#include "platform/storage/atomic_file.h"
#include "platform/storage/storage_error.h"

#include "support/temp_dir.h"

#include <QDir>
#include <QFile>

#include <cmath>

#include <gtest/gtest.h>

namespace platform::storage {
namespace {

using Json = KeyValueFile::Json;

// Collects the debug lines written while it lives.
class LogCapture {
public:
    // The list is static and outlives any one capture, so it is emptied here and counts start from
    // zero. The handler that was replaced is kept for the destructor.
    LogCapture() : previous_(qInstallMessageHandler(&LogCapture::handle)) { lines().clear(); }
    ~LogCapture() { qInstallMessageHandler(previous_); }
    // Static because a Qt message handler is a plain function pointer and cannot reach an
    // instance. The lines stay readable until the next capture clears them.
    static QStringList& lines() {
        static QStringList captured;
        return captured;
    }

private:
    // Takes messages of any severity and passes none on to the previous handler.
    static void handle(QtMsgType, const QMessageLogContext&, const QString& text) { lines().append(text); }
    QtMessageHandler previous_;
};

// Holds no store itself, so each test decides when the file is opened and by how many stores.
class StorageKeyValueFile : public testing_support::TempDirTest {
protected:
    QString prefsPath() const { return filePath(QStringLiteral("prefs.json")); }
    // Goes around the store, so a test can plant content that the store would refuse to write.
    void writeRaw(const QByteArray& bytes) const { writeFileAtomically(prefsPath(), bytes); }
    // Gives bare file names in name order; callers need filePath() to open one.
    QStringList setAside() const {
        return QDir(path()).entryList({QStringLiteral("prefs.json.corrupt-*")}, QDir::Files, QDir::Name);
    }
};

TEST_F(StorageKeyValueFile, ChangesAreWrittenAtOnceAndReadBackByANewStore) {
    {
        // The inner scope ends this store before the file is read back.
        KeyValueFile store(prefsPath());
        store.setString(QStringLiteral("app_theme_mode_v1"), QStringLiteral("深色"));
        store.setInt(QStringLiteral("count"), 2);
        // Must be written as 2.0, not 2: the kind is read from the text, and a 2 would come back
        // as an integer.
        store.setDouble(QStringLiteral("ratio"), 2.0);
        store.setStringList(QStringLiteral("accounts"), {QStringLiteral("138"), QStringLiteral("139")});
        store.setBool(QStringLiteral("seen"), true);
        store.setJson(QStringLiteral("gone"), Json::object());
        store.remove(QStringLiteral("gone"));
        store.setInt(QStringLiteral("count"), 3);  // keeps its place
        // Removing an absent key is accepted and changes nothing.
        store.remove(QStringLiteral("never-there"));
    }
    EXPECT_EQ(readFileBytes(prefsPath()),
              QByteArray(R"({"app_theme_mode_v1":"深色","count":3,"ratio":2.0,"accounts":["138","139"],"seen":true})"));

    const KeyValueFile reopened(prefsPath());
    EXPECT_EQ(reopened.keys(), (QStringList{QStringLiteral("app_theme_mode_v1"), QStringLiteral("count"),
                                            QStringLiteral("ratio"), QStringLiteral("accounts"),
                                            QStringLiteral("seen")}));
    EXPECT_EQ(reopened.getString(QStringLiteral("app_theme_mode_v1")), QStringLiteral("深色"));
    EXPECT_EQ(reopened.getInt(QStringLiteral("count")), 3);
    EXPECT_EQ(reopened.getStringList(QStringLiteral("accounts")),
              (QStringList{QStringLiteral("138"), QStringLiteral("139")}));
    EXPECT_FALSE(reopened.contains(QStringLiteral("gone")));
}

// Qt's UTF-8 decoding drops a byte order mark that starts a text: a stored
// text (or key) that began with U+FEFF came back without it.
TEST_F(StorageKeyValueFile, TextsThatStartWithAByteOrderMarkReadBackWhole) {
    // Serves as key, as value and as list element, so that all three ways of decoding a text are
    // covered.
    const QString text = QStringLiteral("\uFEFF草稿");
    {
        KeyValueFile store(prefsPath());
        store.setString(text, text);
        store.setStringList(QStringLiteral("list"), {text});
    }
    const KeyValueFile reopened(prefsPath());
    EXPECT_EQ(reopened.keys(), (QStringList{text, QStringLiteral("list")}));
    EXPECT_EQ(reopened.getString(text), text);
    EXPECT_EQ(reopened.getStringList(QStringLiteral("list")), QStringList{text});
}

TEST_F(StorageKeyValueFile, ValuesOfAnotherKindReadAsNone) {
    // Written by hand so that the JSON text alone decides each kind. The last number is 2^64 - 1,
    // more than a signed 64-bit integer holds, so it reads only as a real.
    writeRaw(R"({"text":"a","int":3,"real":2.5,"whole_real":2.0,"flag":true,"list":["a","b"],)"
             R"("empty_list":[],"mixed":["a",1],"null":null,"object":{"k":1},"huge":18446744073709551615})");
    const KeyValueFile store(prefsPath());
    struct Case {
        const char* key;
        // Whether the getter for that kind finds a value, in the order of the columns below.
        bool string, integer, boolean, real, list;
    };
    // An integer also reads as a real, but 2.0 does not read as an integer. A list with one
    // element that is not a string is refused whole, not shortened to its strings, while an empty
    // list is a valid string list.
    const Case cases[] = {
        {"text", true, false, false, false, false},
        {"int", false, true, false, true, false},
        {"real", false, false, false, true, false},
        {"whole_real", false, false, false, true, false},
        {"flag", false, false, true, false, false},
        {"list", false, false, false, false, true},
        {"empty_list", false, false, false, false, true},
        {"mixed", false, false, false, false, false},
        {"null", false, false, false, false, false},
        {"object", false, false, false, false, false},
        {"huge", false, false, false, true, false},
        {"absent", false, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        const QString key = QString::fromLatin1(c.key);
        EXPECT_EQ(store.getString(key).has_value(), c.string);
        EXPECT_EQ(store.getInt(key).has_value(), c.integer);
        EXPECT_EQ(store.getBool(key).has_value(), c.boolean);
        EXPECT_EQ(store.getDouble(key).has_value(), c.real);
        EXPECT_EQ(store.getStringList(key).has_value(), c.list);
        // getJson returns whatever is stored, null included, so only the absent key gives nothing.
        // The string_view makes this a comparison of text and not of pointers.
        EXPECT_EQ(store.getJson(key).has_value(), std::string_view(c.key) != "absent");
    }
    EXPECT_EQ(store.getDouble(QStringLiteral("int")), 3.0);
    // A stored null is a value here, distinct from the empty optional of a missing key.
    EXPECT_EQ(store.getJson(QStringLiteral("null")), Json(nullptr));
}

TEST_F(StorageKeyValueFile, FileThatIsNotAJsonObjectIsSetAsideAndTheStoreStartsEmpty) {
    // Each fails in its own way: no JSON at all, an object cut off before its closing brace, valid
    // JSON of the wrong kind twice, arrays nested 600 deep, and a byte that never occurs in UTF-8.
    const QByteArray cases[] = {
        "not json at all",
        R"({"app_theme_mode_v1":"dark")",
        R"(["a","b"])",
        R"("just text")",
        QByteArray(600, '[') + QByteArray(600, ']'),
        "{\"a\":\"\xff\"}",
    };
    for (const QByteArray& content : cases) {
        SCOPED_TRACE(content.left(40).toStdString());
        // Copies left by the previous round would break the count of exactly one below.
        for (const QString& old : setAside()) QFile::remove(filePath(old));
        writeRaw(content);

        // Starts before the store exists, so the line logged while loading is caught.
        const LogCapture log;
        KeyValueFile store(prefsPath());
        EXPECT_TRUE(store.keys().isEmpty());
        EXPECT_EQ(store.getString(QStringLiteral("app_theme_mode_v1")), std::nullopt);

        const QStringList aside = setAside();
        ASSERT_EQ(aside.size(), 1);
        EXPECT_EQ(readFileBytes(filePath(aside.front())), content);
        ASSERT_EQ(LogCapture::lines().size(), 1);
        EXPECT_TRUE(LogCapture::lines().front().contains(aside.front()));
        // The broken file is moved away, not copied, which leaves the path free for a new one.
        EXPECT_FALSE(QFile::exists(prefsPath()));

        // The first change creates a fresh file, and neither touches the copy nor logs a second
        // time.
        store.setString(QStringLiteral("k"), QStringLiteral("v"));
        EXPECT_EQ(readFileBytes(prefsPath()), QByteArray(R"({"k":"v"})"));
        EXPECT_EQ(setAside(), aside);
        EXPECT_EQ(LogCapture::lines().size(), 1);
    }
}

// A file past the cap is not read into memory, however well formed.
TEST_F(StorageKeyValueFile, FileLargerThanTheCapIsSetAsideUnread) {
    // The value alone is as long as the cap, and the 8 characters around it push the file over.
    // The JSON is well formed, so only its size can be the reason for refusal.
    writeRaw("{\"k\":\"" + QByteArray(kMaxKeyValueFileBytes, 'x') + "\"}");
    const LogCapture log;
    KeyValueFile store(prefsPath());
    EXPECT_TRUE(store.keys().isEmpty());
    ASSERT_EQ(setAside().size(), 1);
    ASSERT_EQ(LogCapture::lines().size(), 1);
    // Keeps the content of the file out of the log line.
    EXPECT_LT(LogCapture::lines().front().size(), 400);

    // Nor does the store ever write a file it would refuse to read.
    store.setString(QStringLiteral("kept"), QStringLiteral("yes"));
    EXPECT_THROW(store.setString(QStringLiteral("big"), QString(kMaxKeyValueFileBytes, u'y')), FileTooLargeError);
    // A new store still finds the earlier entry, so the refused change did not damage the file.
    EXPECT_EQ(KeyValueFile(prefsPath()).keys(), QStringList{QStringLiteral("kept")});
}

TEST_F(StorageKeyValueFile, TheFileIsReadableByItsUserOnly) {
    KeyValueFile store(prefsPath());
    store.setString(QStringLiteral("k"), QStringLiteral("v"));
    // Qt reports the owner's rights a second time as those of the current user, hence four flags
    // for mode 0600. Any group or other right would make the sets differ.
    EXPECT_EQ(QFile::permissions(prefsPath()), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser |
                                                   QFileDevice::WriteUser);
}

TEST_F(StorageKeyValueFile, EveryCorruptFileKeepsItsOwnCopy) {
    writeRaw("first broken");
    (void)KeyValueFile(prefsPath()).keys();
    writeRaw("second broken");
    (void)KeyValueFile(prefsPath()).keys();

    QList<QByteArray> kept;
    for (const QString& name : setAside()) kept.append(*readFileBytes(filePath(name)));
    // Sorted by content, because the order of the copies' names need not follow the order of
    // writing.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept, (QList<QByteArray>{"first broken", "second broken"}));
}

TEST_F(StorageKeyValueFile, BlankOrMissingFileIsAnEmptyStoreWithNothingSetAside) {
    // Empty and whitespace-only content counts as no data, although neither is valid JSON.
    for (const QByteArray& content : {QByteArray(), QByteArray(" \n\t")}) {
        writeRaw(content);
        const LogCapture log;
        EXPECT_TRUE(KeyValueFile(prefsPath()).keys().isEmpty());
        EXPECT_TRUE(setAside().isEmpty());
        EXPECT_TRUE(LogCapture::lines().isEmpty());
    }
    EXPECT_TRUE(KeyValueFile(filePath(QStringLiteral("never-written.json"))).keys().isEmpty());
}

TEST_F(StorageKeyValueFile, RefusedChangeLeavesFileAndMemoryAsTheyWere) {
    KeyValueFile store(prefsPath());
    store.setString(QStringLiteral("kept"), QStringLiteral("yes"));
    const std::optional<QByteArray> before = readFileBytes(prefsPath());

    Json deep = Json::array();
    // Wraps the value in one more array per round: 600 rounds around the empty array give 601
    // levels.
    for (int i = 0; i < 600; ++i) deep = Json::array({std::move(deep)});
    EXPECT_THROW(store.setJson(QStringLiteral("bad"), deep), platform::DepthLimitError);
    // JSON has no notation for NaN or infinity, so both are refused before anything is written.
    EXPECT_THROW(store.setDouble(QStringLiteral("bad"), std::nan("")), platform::ArgumentError);
    EXPECT_THROW(store.setDouble(QStringLiteral("bad"), HUGE_VAL), platform::ArgumentError);
    EXPECT_THROW(store.setJson(QStringLiteral("bad"), Json("\xff")), platform::ArgumentError);

    EXPECT_FALSE(store.contains(QStringLiteral("bad")));
    EXPECT_EQ(readFileBytes(prefsPath()), before);
    EXPECT_EQ(KeyValueFile(prefsPath()).getString(QStringLiteral("kept")), QStringLiteral("yes"));
}

TEST_F(StorageKeyValueFile, FailedWriteIsReportedAndNotKeptInMemory) {
    // A plain file stands where the path needs a directory, so writing beneath it fails whatever
    // rights the user has.
    const QString blocker = filePath(QStringLiteral("plain-file"));
    writeFileAtomically(blocker, "x");
    KeyValueFile store(blocker + QStringLiteral("/prefs.json"));
    EXPECT_THROW(store.setString(QStringLiteral("k"), QStringLiteral("v")), StorageError);
    EXPECT_FALSE(store.contains(QStringLiteral("k")));
}

// Starting empty would overwrite a file that is merely unreadable now.
TEST_F(StorageKeyValueFile, UnreadableFileIsNeitherSetAsideNorReplaced) {
    // A directory under the file's name exists but cannot be read as a file.
    ASSERT_TRUE(QDir(path()).mkdir(QStringLiteral("prefs.json")));
    KeyValueFile store(prefsPath());
    // Building the store does not throw; the error comes with its use. The write after it must
    // fail too, and not take the failed load for an empty store.
    EXPECT_THROW((void)store.keys(), StorageError);
    EXPECT_THROW(store.setString(QStringLiteral("k"), QStringLiteral("v")), StorageError);
    EXPECT_TRUE(QDir(prefsPath()).exists());
    EXPECT_TRUE(setAside().isEmpty());
}

}  // namespace
}  // namespace platform::storage
