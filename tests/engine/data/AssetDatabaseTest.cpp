// The asset database: references between assets whatever the file order, one asset per name, and
// every mistake reported with the file and the JSON path.
#include <filesystem>
#include <fstream>

#include "TestTypes.h"

using namespace dltest;
namespace fs = std::filesystem;

namespace {

class AssetDbTest : public ::testing::Test {
 protected:
  dl::AssetDatabase db;
  std::vector<std::string> errors;
  fs::path dir;
  void SetUp() override {
    dl::log::setQuiet(true);
    // The test name keeps the folders of different tests apart. For a parameterised test it
    // contains a slash, so the path gains a level, which create_directories copes with.
    dir = fs::temp_directory_path() / ("dl-assets-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                                       "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir);
    // The "sub" folder has to exist beforehand, since an ofstream does not create missing folders.
    fs::create_directories(dir / "content" / "assets" / "sub");
  }
  void TearDown() override {
    dl::log::setQuiet(false);
    fs::remove_all(dir);
  }
  void write(const std::string& rel, const std::string& text) {
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // load reads it.
    std::ofstream(dir / "content" / "assets" / rel) << text;
  }
  int loadFolder() {
    errors.clear();
    // The second path is the base for file names in messages: with "content" as base they read
    // "assets/bad.json".
    return db.loadFolder(dir / "content" / "assets", dir / "content", &errors);
  }
  std::string allErrors() const {
    std::string s;
    for (auto& e : errors) s += e + "\n";
    return s;
  }
};

TEST_F(AssetDbTest, ReferencesResolveWhateverTheFileOrder) {
  // Refers to Z and M, which are in other files, and to itself. The three files also cover the
  // accepted layouts: a single object, an object with an "assets" list, and a plain list.
  write("a.json", R"({"type": "TestValue", "name": "A", "next": "@Z", "list": ["@Z", "@M", "@A"]})");
  write("sub/m.json", R"({"assets": [{"type": "TestValue", "name": "M", "next": "@A"}]})");
  write("z.json", R"([{"type": "TestValue", "name": "Z", "value": 7}])");
  write("notes.txt", "ignored: not JSON content");
  ASSERT_EQ(loadFolder(), 0) << allErrors();
  auto* a = db.get<TestValue>("A");
  auto* z = db.get<TestValue>("Z");
  ASSERT_TRUE(a && z);
  EXPECT_EQ(a->next, z);
  EXPECT_EQ(a->list, (std::vector<TestValue*>{z, db.get<TestValue>("M"), a}));
  EXPECT_EQ(db.get<TestValue>("M")->next, a);
  EXPECT_EQ(a->loadedCalls, 1);
  // A points to Z from another file, so seeing Z's 7 inside A's onLoaded shows that fields are
  // filled for all assets before the first such call.
  EXPECT_FLOAT_EQ(a->nextValueWhenLoaded, 7) << "onLoaded runs after every asset has its fields";
  EXPECT_EQ(db.allOf<TestValue>().size(), 3u);
  // The name exists but belongs to another type, so the typed lookup gives null.
  EXPECT_EQ(db.get<OtherAsset>("A"), nullptr);
}

TEST_F(AssetDbTest, AMissingNameTakesTheFileName) {
  // Without a "name" the asset is called after its file, without the extension.
  write("Stamina.json", R"({"type": "TestValue", "value": 3})");
  ASSERT_EQ(loadFolder(), 0) << allErrors();
  ASSERT_NE(db.get<TestValue>("Stamina"), nullptr);
}

TEST_F(AssetDbTest, DuplicateNamesAreRefusedAndTheFirstIsKept) {
  write("a.json", R"({"type": "TestValue", "name": "Twice", "value": 1})");
  // Of a different type on purpose: names are shared by all asset types, so this clashes with the
  // TestValue. Being first in a list, it is reported at /0/name.
  write("b.json", R"([{"type": "OtherAsset", "name": "Twice"}])");
  EXPECT_EQ(loadFolder(), 1);
  EXPECT_NE(allErrors().find("assets/b.json: /0/name: a second asset named 'Twice'"), std::string::npos) << allErrors();
  EXPECT_FLOAT_EQ(db.get<TestValue>("Twice")->value, 1);
  // run-time additions are refused the same way
  auto extra = std::make_shared<OtherAsset>();
  extra->setName("Twice");
  // A refused asset is not stored; add returns the one that already holds the name, so callers
  // must use the result and not what they passed in.
  EXPECT_EQ(db.add(extra), db.find("Twice"));
  EXPECT_EQ(db.get<TestValue>("Twice")->value, 1);
  EXPECT_EQ(db.add(nullptr), nullptr);
  // a second load of the same folder refuses every asset again, without touching the first ones
  EXPECT_EQ(loadFolder(), 2);
}

struct AssetErrorCase {
  const char* name;
  const char* text;
  // Searched for as a part of the collected messages, so it needs the file, the path and only the
  // start of the explanation.
  const char* expected;
};
class AssetErrors : public AssetDbTest, public ::testing::WithParamInterface<AssetErrorCase> {};

TEST_P(AssetErrors, NameTheFileAndThePath) {
  write("bad.json", GetParam().text);
  // A correct file beside the faulty one, to show that a mistake does not stop the rest of the
  // folder from loading.
  write("good.json", R"({"type": "TestValue", "name": "Good", "value": 1})");
  EXPECT_GT(loadFolder(), 0);
  EXPECT_NE(allErrors().find(GetParam().expected), std::string::npos) << allErrors();
  EXPECT_NE(db.find("Good"), nullptr) << "the other files still load";
}

// The path follows the nesting of the document: a wrong value in the first entry of an "assets"
// list is reported at /assets/0/value, and in a plain list the path begins with the index.
// Mistakes about the document as a whole are reported at "/".
INSTANTIATE_TEST_SUITE_P(
    Mistakes, AssetErrors,
    ::testing::Values(
        AssetErrorCase{"InvalidJson", "{ nope", "assets/bad.json: /: not valid JSON"},
        AssetErrorCase{"NoType", R"({"name": "X"})", "assets/bad.json: /: an asset needs a \"type\""},
        AssetErrorCase{"UnknownType", R"({"type": "Nope"})", "assets/bad.json: /type: unknown type 'Nope'"},
        AssetErrorCase{"ComponentType", R"([{"type": "Gadget"}])", "assets/bad.json: /0/type: 'Gadget' is not a data asset type"},
        AssetErrorCase{"UnknownField", R"({"type": "TestValue", "valeu": 1})", "assets/bad.json: /valeu: type TestValue has no field 'valeu'"},
        AssetErrorCase{"WrongValue", R"({"assets": [{"type": "TestValue", "value": "high"}]})", "assets/bad.json: /assets/0/value: expected a number"},
        AssetErrorCase{"UnknownReference", R"({"type": "TestValue", "next": "@Ghost"})", "assets/bad.json: /next: unknown asset '@Ghost'"},
        AssetErrorCase{"NameNotText", R"({"type": "TestValue", "name": 4})", "assets/bad.json: /name: expected a text"},
        AssetErrorCase{"AssetsNotAList", R"({"assets": 5})", "assets/bad.json: /assets: expected an asset object or a list of them"},
        AssetErrorCase{"EntityReferenceInAnAsset", R"({"type": "TestValue", "onChanged": [{"target": "Hero", "method": "SetActive", "arg": true}]})",
                       "assets/bad.json: /onChanged/0/target: no entity at 'Hero'"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AssetDbTest, MissingFolderAndSingleDocuments) {
  // A missing folder counts as one error and is reported in the list like the others.
  EXPECT_EQ(db.loadFolder(dir / "nowhere", dir, &errors), 1);
  EXPECT_NE(allErrors().find("does not exist"), std::string::npos);
  errors.clear();
  // An asset may refer to itself in a document given as text, which shows that names are
  // registered before references are resolved.
  EXPECT_EQ(db.loadDocument("mem.json", R"({"type": "TestValue", "name": "Mem", "next": "@Mem"})", &errors), 0);
  EXPECT_EQ(db.get<TestValue>("Mem")->next, db.get<TestValue>("Mem"));
  // The error list is optional; the returned count still tells the caller that the entry was
  // refused, here because it is a number and not an object.
  EXPECT_EQ(db.loadDocument("mem2.json", "[1]"), 1);
  db.clear();
  EXPECT_EQ(db.find("Mem"), nullptr);
}

}  // namespace
