// Scene files: templates and relative links, and refusal of a file with any problem, each named by pointer.
#include <fstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/services/content_file.h"
#include "platform/scene_io/scene_loader.h"
#include "platform/core/assets.h"
#include "support/harness.h"
#include "support/probe.h"

using namespace hotel;
using hotel::test::Harness;

namespace {

// Names come out in child order, so the tests that compare this list check the order of the
// children as well as which ones exist.
std::vector<std::string> childNames(SceneObject& o) {
    std::vector<std::string> out;
    for (auto* c : o.childList()) out.push_back(c->name());
    return out;
}

// Two entries of the scene share one template here. The links are compared by address, so the test
// tells apart two objects that have the same name in different copies.
TEST(SceneFile, TemplatesTakeOverridesAndKeepTheirLinksRelative) {
    Harness h("engine_template", test::fixtureContent());
    SceneObject& first = h.find("box");
    SceneObject& second = h.find("second");
    EXPECT_EQ(second.tag(), "boxes");
    // The position belongs to the second entry; checking it beside the tag shows that both values
    // reached that object.
    EXPECT_FLOAT_EQ(second.localPosition().x, 2);
    EXPECT_EQ(first.get<test::Probe>()->target.get(), first.findChild("inner"));
    // A link resolved from the scene's root, or shared between copies, would land on the inner of
    // the first object. Comparing with second's own child rules that out.
    EXPECT_EQ(second.get<test::Probe>()->target.get(), second.findChild("inner"));
    EXPECT_EQ(second.findChild("inner")->get<test::Probe>()->target.get(), &second);  // ".." climbs
}

// The first half reads tree2, the overridden entry, at three depths: the root, mid and leaf. The
// second half reads the plain tree, so a change written into a shared template would show there.
TEST(SceneFile, OverridesReachIntoTemplatesAtEveryDepthAndLeaveTheRestAlone) {
    Harness h("engine_deep_template", test::fixtureContent());
    SceneObject& tree = h.find("tree2");
    SceneObject& mid = h.find("tree2/mid");
    SceneObject& leaf = h.find("tree2/mid/leaf");
    EXPECT_EQ(tree.tag(), "changed");
    EXPECT_FLOAT_EQ(tree.get<test::Probe>()->delay, 2);
    EXPECT_TRUE(tree.get<test::Probe>()->quiet);  // a field the override leaves keeps the template's value
    // The expected targets are objects under tree2. The links must lead into this copy even though
    // tree holds objects with the same relative paths.
    EXPECT_EQ(tree.get<test::Probe>()->target.get(), &leaf);
    EXPECT_FLOAT_EQ(mid.localPosition().x, 3);
    // Green is 0 here and 1 in the plain tree further down, so this value can only come from the
    // override. The sprite on the next line is still expected to be there beside the changed
    // colour.
    EXPECT_FLOAT_EQ(mid.get<Image>()->color().g, 0);
    EXPECT_EQ(mid.get<Image>()->sprite().id, "square");
    EXPECT_FALSE(leaf.activeSelf());
    EXPECT_FLOAT_EQ(leaf.get<test::Probe>()->delay, 4);
    EXPECT_EQ(leaf.get<test::Probe>()->target.get(), &mid);
    // No check above concerns twig; it shows that a child stays when its sibling leaf is
    // overridden.
    EXPECT_NE(h.tryFind("tree2/mid/twig"), nullptr);
    EXPECT_EQ(mid.childList().size(), 2u);  // overrides change children, never add them

    // The template itself is untouched by the first entry's overrides.
    EXPECT_EQ(h.find("tree").tag(), "trees");
    // These three values pair with the ones checked on tree2: green 1 against 0, active against
    // inactive, delay 1 against 4. A leak from one copy into the other would make a pair equal.
    EXPECT_FLOAT_EQ(h.find("tree/mid").get<Image>()->color().g, 1);
    EXPECT_TRUE(h.find("tree/mid/leaf").activeSelf());
    EXPECT_FLOAT_EQ(h.find("tree/mid/leaf").get<test::Probe>()->delay, 1);
}

// probe_nest includes probe_box, read while probe_nest is held: once a read of freed memory under ASan.
TEST(SceneFile, ATemplateMayIncludeTemplatesAndBeOverriddenThroughThem) {
    // nest holds two copies of a box. Different delays for their inner objects, 5 and 1, show that
    // an override passing through the outer template reaches one copy and not its neighbour.
    Harness h("engine_deep_template", test::fixtureContent());
    EXPECT_FLOAT_EQ(h.find("nest/box/inner").get<test::Probe>()->delay, 5);
    EXPECT_FLOAT_EQ(h.find("nest/box2/inner").get<test::Probe>()->delay, 1);
    EXPECT_FLOAT_EQ(h.find("nest/box2").localPosition().x, 1);
    // The link must stay inside box2 although box, its sibling, has an inner too.
    EXPECT_EQ(h.find("nest/box2").get<test::Probe>()->target.get(), &h.find("nest/box2/inner"));
}

// Each include gets its own copy of the template with its arguments put in: the second must not see the
// first's, a lone "${delay}" keeps its number, and an argument may name the template a child includes.
TEST(SceneFile, TemplatesTakeArgumentsAndOverridesAddChildrenAfterTheTemplatesOwn) {
    // The two rooms are made with crossed arguments: each tag and each link names the other room.
    // If the arguments of one include stayed in the template for the next, both rooms would carry
    // the same tag or point at the same object.
    Harness h("engine_template_args", test::fixtureContent());
    SceneObject& a = h.find("hall/roomA");
    SceneObject& b = h.find("hall/roomB");
    // The argument is only a part of this text, so it is put in between other characters, unlike
    // the delay, which must still be a number afterwards.
    EXPECT_EQ(a.tag(), "room of roomB");
    EXPECT_EQ(b.tag(), "room of roomA");
    EXPECT_EQ(a.get<test::Probe>()->target.get(), &b);
    EXPECT_EQ(b.get<test::Probe>()->target.get(), &a);
    EXPECT_FLOAT_EQ(a.get<test::Probe>()->delay, 2);
    // A fractional value shows that the number is not cut to a whole one on its way through the
    // argument.
    EXPECT_FLOAT_EQ(b.get<test::Probe>()->delay, 3.5);
    // The fitting of each room has a different inner structure: inner directly below it in roomA,
    // mid/leaf in roomB. The two paths therefore prove that two different templates were included.
    EXPECT_NE(h.tryFind("hall/roomA/fitting/inner"), nullptr);  // probe_box
    EXPECT_NE(h.tryFind("hall/roomB/fitting/mid/leaf"), nullptr);  // probe_tree

    // The template's own child comes first and the added ones follow in the order given. The next
    // check asks the same one level deeper, where shelf comes after mid.
    EXPECT_EQ(childNames(b), (std::vector<std::string>{"fitting", "lamp", "chest"}));
    EXPECT_EQ(childNames(*b.findChild("fitting")), (std::vector<std::string>{"mid", "shelf"}));
    // roomA has only the template's child, so what was added to roomB did not reach the template
    // both are made from.
    EXPECT_EQ(childNames(a), (std::vector<std::string>{"fitting"}));
    // chest is an added child with an inner object of its own. Its link must resolve inside chest,
    // just as it would for a template included at the top of a scene.
    EXPECT_EQ(h.find("hall/roomB/chest").get<test::Probe>()->target.get(), &h.find("hall/roomB/chest/inner"));
}

// The rest of the template stays as it is, and a link into it finds the child that took the removed one's place.
TEST(SceneFile, OverridesMayRemoveTheTemplatesChildrenByName) {
    // Three entries are compared: whole keeps both children of mid, bare loses twig, and moved
    // loses leaf but gains a new object of the same name.
    Harness h("engine_template_trimmed", test::fixtureContent());
    EXPECT_EQ(childNames(h.find("whole/mid")), (std::vector<std::string>{"leaf", "twig"}));
    EXPECT_EQ(childNames(h.find("bare/mid")), (std::vector<std::string>{"leaf"}));
    // The order shows what happened: whole has leaf, twig, while here leaf comes last. The old
    // leaf was taken out and the new one was appended after twig, not put back in the old place.
    EXPECT_EQ(childNames(h.find("moved/mid")), (std::vector<std::string>{"twig", "leaf"}));
    SceneObject& leaf = h.find("moved/mid/leaf");
    // The tag tells the new leaf from the template's, since both have the same name and path.
    EXPECT_EQ(leaf.tag(), "own");
    EXPECT_EQ(h.find("moved").get<test::Probe>()->target.get(), &leaf);
    // The new leaf also has a link of its own, which climbs to the mid of this entry.
    EXPECT_EQ(leaf.get<test::Probe>()->target.get(), &h.find("moved/mid"));
}

// Expected order of the components on fitted: the template's Probe, then the added Image, then the
// added Probe. Code that takes the first component of a type therefore still gets the template's.
TEST(SceneFile, OverridesMayAddComponentsAfterTheTemplatesOwn) {
    Harness h("engine_template_trimmed", test::fixtureContent());
    SceneObject& fitted = h.find("fitted");
    SceneObject& inner = h.find("fitted/inner");
    // This must stop the test on failure, since the next line indexes the list.
    ASSERT_EQ(fitted.components().size(), 3u);
    EXPECT_NE(dynamic_cast<Image*>(fitted.components()[1].get()), nullptr);
    auto probes = fitted.getAll<test::Probe>();
    ASSERT_EQ(probes.size(), 2u);
    EXPECT_EQ(probes[0]->target.get(), &inner);  // the template's own, first
    EXPECT_FLOAT_EQ(probes[1]->delay, 6);
    // Added at a lower level, to the template's child rather than its root. The check is an ASSERT
    // because the pointer is followed on the next line.
    ASSERT_NE(inner.get<Image>(), nullptr);
    EXPECT_FLOAT_EQ(inner.get<Image>()->color().r, 0);
    EXPECT_EQ(inner.get<test::Probe>()->target.get(), &fitted);
    // whole, another entry of the same scene, still has a single component, so the additions
    // stayed with fitted.
    EXPECT_EQ(h.find("whole").components().size(), 1u);
}

// One row of the table: a scene text with a problem in it, and where and how that problem must be
// reported.
struct BadFile {
    // Becomes part of the test's name through the lambda at the end of the table. GoogleTest wants
    // such names unique and made of letters, digits and underscores, so a new row needs a name of
    // that form.
    const char* name;
    // Written unchanged to bad.json, so it may be broken JSON on purpose.
    const char* text;
    const char* expected;            // "pointer: message" fragment
    // Relative to the fixture's folder. Rows whose problem lies in a template set it, for example
    // to templates/huge.json; the others leave it out and get the scene file itself.
    const char* file = "bad.json";   // where the problem is reported
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// BadFile. Without it, a failing row would be printed as raw bytes instead of its name.
void PrintTo(const BadFile& b, std::ostream* os) { *os << b.name; }

// Builds a small content folder for each row and removes it afterwards, so no row sees files left
// by the one before. The rows depend on the exact shape of these templates; changing one can make
// an override row fail for another reason than the one it names.
class RefusedFiles : public ::testing::TestWithParam<BadFile> {
protected:
    // The process id keeps test processes that run at the same time apart. Rows within one process
    // share the path, which works because they run one after another and TearDown empties it.
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("hotel-scenes-" + std::to_string(::getpid()));
    void SetUp() override {
        // Creates the parent folder too. An ofstream does not create folders, so this has to come
        // before the writes.
        std::filesystem::create_directories(dir / "templates");
        // The override rows count on this content: one Probe followed by one Image, no Button, and
        // a single chain of children, mid then leaf. For example, a second Probe in an override
        // finds no match because there is only one here. Each temporary stream is closed at the
        // end of its statement, so the file is complete before a load.
        std::ofstream(dir / "templates" / "part.json")
            << R"({"name": "part", "components": [{"type": "Probe", "quiet": true}, {"type": "Image"}],
                   "children": [{"name": "mid", "children": [{"name": "leaf", "components": [{"type": "Probe"}]}]}]})";
        // Gives an override an extra template to pass through: wrap/part/mid is reached from the
        // scene by way of two includes.
        std::ofstream(dir / "templates" / "wrap.json") << R"({"name": "wrap", "children": [{"include": "part"}]})";
        // Includes itself by name. The error is expected at the include inside this file, not at
        // the one in the scene that started it.
        std::ofstream(dir / "templates" / "loop.json") << R"({"name": "loop", "children": [{"include": "loop"}]})";
        // 1e400 is beyond the range of a double. Having it in a template as well as in a scene
        // checks that both are refused in the same way, each under its own file name.
        std::ofstream(dir / "templates" / "huge.json") << R"({"name": "huge", "rotation": 1e400})";
        // The name uses its argument properly and the tag opens one without closing it. The row
        // passes who, so the unfinished text in the tag is what remains to be reported.
        std::ofstream(dir / "templates" / "named.json") << R"({"name": "${who}", "tag": "x ${"})";
        // Takes exactly one argument, who. The rows leave it out, give it a list as its value, or
        // give another argument beside it that the template does not know.
        std::ofstream(dir / "templates" / "asked.json") << R"({"name": "${who}"})";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
};

// A row passes when some error starts with the expected text; further errors do not matter. What
// does matter is that no scene comes back, however small the problem.
TEST_P(RefusedFiles, AreRefusedWholeWithThePointerOfTheProblem) {
    const auto& c = GetParam();
    // The load below asks for "bad", without the extension, and this is the file it must find.
    std::ofstream(dir / "bad.json") << c.text;
    // Uses the real fixture pictures, so that rows naming "square" fail for their intended reason
    // and not for a missing picture.
    AssetCatalog assets({test::fixtureContent() / "art"}, {test::fixtureContent() / "sounds"});
    SceneLoader loader(assets, dir);
    LoadResult r = loader.load("bad", nullptr);
    EXPECT_EQ(r.scene, nullptr);
    // An empty list would let the search below fail with less to go on, so the test stops here.
    ASSERT_FALSE(r.errors.empty());
    // Puts together file, colon, pointer and message, for example
    // <folder>/bad.json:/objects/0/layer: a layer is a whole number.
    const std::string want = (dir / c.file).string() + ":" + c.expected;
    bool found = false;
    // Position 0 means the error begins with the wanted text. The rows can thus leave off the end
    // of a message, but not its file or pointer.
    for (auto& e : r.errors) found |= e.find(want) == 0;
    EXPECT_TRUE(found) << "wanted " << want << "\ngot " << ::testing::PrintToString(r.errors);
}

// Wraps a body as the only entry of the objects list, which is why the pointers in the table begin
// with /objects/0. It works by joining neighbouring string literals, so the body has to be
// literals; commas inside them do not split the macro's argument.
#define OBJ(body) "{\"objects\": [" body "]}"
// Some rows test an order or a limit. In layerWraps, 4294967301 is 2^32 + 5, which would pass as
// layer 5 if cut to 32 bits. In removedTwice the first "mid" takes the child away, so the second,
// at index 1, finds nothing. In removedThenOverridden the removal counts before the override, so
// the override has no child to change. Pointers follow the text as written, so a problem in an
// override is reported in the scene, not in the template it changes.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedFiles,
    ::testing::Values(
        BadFile{"syntax", "{\"objects\": [", "/: not valid JSON"},
        BadFile{"noObjects", "{\"things\": []}", "/things: unknown key 'things'"},
        BadFile{"noName", OBJ("{\"tag\": \"x\"}"), "/objects/0: every object needs a non-empty text 'name'"},
        BadFile{"unknownKey", OBJ("{\"name\": \"a\", \"colour\": 1}"), "/objects/0/colour: unknown key 'colour'"},
        BadFile{"layerRange", OBJ("{\"name\": \"a\", \"layer\": 32}"), "/objects/0/layer: a layer is a whole number"},
        BadFile{"badPosition", OBJ("{\"name\": \"a\", \"position\": [1]}"), "/objects/0/position: expected [x, y]"},
        BadFile{"unknownBehaviour", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Nope\"}]}"),
                "/objects/0/components/0/type: unknown component or behaviour 'Nope'"},
        BadFile{"unknownField", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"bogus\": 1}]}"),
                "/objects/0/components/0/bogus: Probe has no field 'bogus'"},
        BadFile{"stateField", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"pokes\": 3}]}"),
                "/objects/0/components/0/pokes: 'pokes' is run-time state of Probe"},
        BadFile{"badType", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"delay\": \"soon\"}]}"),
                "/objects/0/components/0/delay: expected a number, got string"},
        BadFile{"dangling", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"target\": \"a/ghost\"}]}"),
                "/objects/0/components/0/target: no object at path 'a/ghost'"},
        BadFile{"duplicatePath",
                OBJ("{\"name\": \"a\", \"children\": [{\"name\": \"twin\"}, {\"name\": \"twin\"}],"
                    " \"components\": [{\"type\": \"Probe\", \"target\": \"a/twin\"}]}"),
                "/objects/0/components/0/target: path 'a/twin' names 2 objects"},
        BadFile{"wrongComponent", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\", \"picture\": \"a\"}]}"),
                "/objects/0/components/0/picture: object 'a' has no Image"},
        BadFile{"unknownMethod",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\"}, {\"type\": \"Button\", \"onClick\": "
                    "[{\"target\": \"a\", \"class\": \"Probe\", \"method\": \"nope\"}]}]}"),
                "/objects/0/components/1/onClick/0/method: Probe has no method 'nope'"},
        BadFile{"targetWithoutClass",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Button\", \"onClick\": "
                    "[{\"target\": \"a\", \"class\": \"Probe\", \"method\": \"poke\"}]}]}"),
                "/objects/0/components/0/onClick/0/target: object 'a' has no Probe"},
        BadFile{"textToAPlainMethod",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Probe\"}, {\"type\": \"Button\", \"onClick\": "
                    "[{\"target\": \"a\", \"class\": \"Probe\", \"method\": \"poke\", \"text\": \"hi\"}]}]}"),
                "/objects/0/components/1/onClick/0/text: Probe.poke takes no text"},
        BadFile{"methodWithoutItsText",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"ToastMessage\"}, {\"type\": \"Button\", "
                    "\"onClick\": [{\"target\": \"a\", \"class\": \"ToastMessage\", \"method\": \"ShowToastMessage\"}]}]}"),
                "/objects/0/components/1/onClick/0/method: ToastMessage.ShowToastMessage needs the text"},
        BadFile{"missingPicture", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Image\", \"sprite\": \"ghost\"}]}"),
                "/objects/0/components/0/sprite: no picture 'ghost'"},
        BadFile{"pathInPictureId",
                OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Image\", \"sprite\": \"../art/square\"}]}"),
                "/objects/0/components/0/sprite: no picture '../art/square'"},
        BadFile{"badColour", OBJ("{\"name\": \"a\", \"components\": [{\"type\": \"Image\", \"color\": \"pink\"}]}"),
                "/objects/0/components/0/color: expected a colour"},
        BadFile{"shortCatalogue", OBJ("{\"name\": \"hub\", \"components\": [{\"type\": \"restaurant\", \"dressboy\": [\"square\", \"square\"]}]}"),
                "/objects/0/components/0/dressboy: dressboy needs at least 5 entries, has 2"},
        BadFile{"missingCatalogue", OBJ("{\"name\": \"hub\", \"components\": [{\"type\": \"restaurant\"}]}"),
                "/objects/0/components/0: shoeboy needs at least 4 entries, has 0"},
        BadFile{"missingTemplate", OBJ("{\"include\": \"nothing\"}"), "/objects/0/include: no template 'nothing'"},
        BadFile{"templateEscape", OBJ("{\"include\": \"../bad\"}"), "/objects/0/include: expected the plain name"},
        BadFile{"hugeNumber", OBJ("{\"name\": \"a\", \"rotation\": 1e400}"), "/: not valid JSON"},
        BadFile{"hugeNumberInTemplate", OBJ("{\"include\": \"huge\"}"), "/: not valid JSON", "templates/huge.json"},
        BadFile{"layerUnknownName", OBJ("{\"name\": \"a\", \"layer\": \"ghosts\"}"),
                "/objects/0/layer: no layer named 'ghosts' in physics.json"},
        BadFile{"layerWraps", OBJ("{\"name\": \"a\", \"layer\": 4294967301}"), "/objects/0/layer: a layer is"},
        BadFile{"includeLoop", OBJ("{\"include\": \"loop\"}"), "/children/0/include: template 'loop' includes itself",
                "templates/loop.json"},
        BadFile{"overrideNoChild", OBJ("{\"include\": \"part\", \"children\": [{\"name\": \"ghost\"}]}"),
                "/objects/0/children/0/name: the template has no child 'ghost'"},
        BadFile{"overrideNoComponent", OBJ("{\"include\": \"part\", \"components\": [{\"type\": \"Button\"}]}"),
                "/objects/0/components/0/type: the template has no component 'Button'"},
        BadFile{"overrideNoSecond",
                OBJ("{\"include\": \"part\", \"components\": [{\"type\": \"Probe\"}, {\"type\": \"Probe\"}]}"),
                "/objects/0/components/1/type: the template has no further component 'Probe'"},
        BadFile{"overrideDeepField",
                OBJ("{\"include\": \"part\", \"children\": [{\"name\": \"mid\", \"children\": [{\"name\": \"leaf\","
                    " \"components\": [{\"type\": \"Probe\", \"delay\": \"soon\"}]}]}]}"),
                "/objects/0/children/0/children/0/components/0/delay: expected a number, got string"},
        BadFile{"overrideThroughNested",
                OBJ("{\"include\": \"wrap\", \"children\": [{\"name\": \"part\", \"children\": [{\"name\": \"mid\","
                    " \"children\": [{\"name\": \"twig\"}]}]}]}"),
                "/objects/0/children/0/children/0/children/0/name: the template has no child 'twig'"},
        BadFile{"argumentNotGiven", OBJ("{\"include\": \"asked\"}"),
                "/name: template 'asked' takes the argument 'who', and ", "templates/asked.json"},
        BadFile{"argumentUnfinished", OBJ("{\"include\": \"named\", \"with\": {\"who\": \"a\"}}"),
                "/tag: '${' starts an argument", "templates/named.json"},
        BadFile{"argumentUnused", OBJ("{\"include\": \"asked\", \"with\": {\"who\": \"a\", \"whom\": \"b\"}}"),
                "/objects/0/with/whom: template 'asked' has no argument 'whom'"},
        BadFile{"argumentNotAValue", OBJ("{\"include\": \"asked\", \"with\": {\"who\": [1]}}"),
                "/objects/0/with/who: an argument is a text, a number or true or false"},
        BadFile{"argumentsNotAnObject", OBJ("{\"include\": \"asked\", \"with\": [\"a\"]}"),
                "/objects/0/with: expected the template's arguments"},
        BadFile{"argumentsWithoutInclude", OBJ("{\"name\": \"a\", \"with\": {\"who\": \"b\"}}"),
                "/objects/0/with: \"with\" gives an included template its arguments"},
        BadFile{"argumentsOnAnOverride",
                OBJ("{\"include\": \"part\", \"children\": [{\"name\": \"mid\", \"with\": {\"who\": \"b\"}}]}"),
                "/objects/0/children/0/with: \"with\" gives an included template its arguments"},
        BadFile{"addedWithoutInclude", OBJ("{\"name\": \"a\", \"addChildren\": [{\"name\": \"b\"}]}"),
                "/objects/0/addChildren: \"addChildren\" adds to an included template's children"},
        BadFile{"addedNotAList", OBJ("{\"include\": \"part\", \"addChildren\": {\"name\": \"b\"}}"),
                "/objects/0/addChildren: expected a list of objects"},
        BadFile{"addedChildUnnamed", OBJ("{\"include\": \"part\", \"addChildren\": [{\"tag\": \"b\"}]}"),
                "/objects/0/addChildren/0: every object needs a non-empty text 'name'"},
        BadFile{"addedDeepChildField",
                OBJ("{\"include\": \"part\", \"children\": [{\"name\": \"mid\", \"addChildren\": [{\"name\": \"b\","
                    " \"components\": [{\"type\": \"Probe\", \"delay\": \"soon\"}]}]}]}"),
                "/objects/0/children/0/addChildren/0/components/0/delay: expected a number, got string"},
        BadFile{"removedWithoutInclude", OBJ("{\"name\": \"a\", \"removeChildren\": [\"b\"]}"),
                "/objects/0/removeChildren: \"removeChildren\" leaves out an included template's children"},
        BadFile{"removedNotAList", OBJ("{\"include\": \"part\", \"removeChildren\": \"mid\"}"),
                "/objects/0/removeChildren: expected a list of the names"},
        BadFile{"removedNotAName", OBJ("{\"include\": \"part\", \"removeChildren\": [{\"name\": \"mid\"}]}"),
                "/objects/0/removeChildren/0: expected the name of one of the template's children"},
        BadFile{"removedNoChild",
                OBJ("{\"include\": \"part\", \"children\": [{\"name\": \"mid\", \"removeChildren\": [\"ghost\"]}]}"),
                "/objects/0/children/0/removeChildren/0: the template has no child 'ghost' to remove"},
        BadFile{"removedTwice", OBJ("{\"include\": \"part\", \"removeChildren\": [\"mid\", \"mid\"]}"),
                "/objects/0/removeChildren/1: the template has no child 'mid' to remove"},
        BadFile{"removedThenOverridden",
                OBJ("{\"include\": \"part\", \"removeChildren\": [\"mid\"], \"children\": [{\"name\": \"mid\"}]}"),
                "/objects/0/children/0/name: the template has no child 'mid'"},
        BadFile{"addedComponentsWithoutInclude", OBJ("{\"name\": \"a\", \"addComponents\": [{\"type\": \"Image\"}]}"),
                "/objects/0/addComponents: \"addComponents\" adds to an included template's components"},
        BadFile{"addedComponentsNotAList", OBJ("{\"include\": \"part\", \"addComponents\": {\"type\": \"Image\"}}"),
                "/objects/0/addComponents: expected a list of components"},
        BadFile{"addedComponentField",
                OBJ("{\"include\": \"part\", \"children\": [{\"name\": \"mid\", \"addComponents\": [{\"type\": \"Probe\","
                    " \"delay\": \"soon\"}]}]}"),
                "/objects/0/children/0/addComponents/0/delay: expected a number, got string"},
        BadFile{"overrideIncludes",
                OBJ("{\"include\": \"part\", \"children\": [{\"name\": \"mid\", \"include\": \"wrap\"}]}"),
                "/objects/0/children/0/include: an override of an included child cannot include"}),
    [](const auto& info) { return std::string(info.param.name); });
#undef OBJ

// Someone editing a scene should see its problems in one go, so the loader must carry on after the
// first one.
TEST(SceneFile, EveryProblemOfAFileIsListed) {
    AssetCatalog assets({test::fixtureContent() / "art"}, {});
    auto dir = std::filesystem::temp_directory_path() / ("hotel-many-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Holds four independent problems: the layer -1, the unknown type Nope, true where delay needs
    // a number, and the target zz, which names no object.
    std::ofstream(dir / "many.json") << R"({"objects": [{"name": "a", "layer": -1,
        "components": [{"type": "Nope"}, {"type": "Probe", "delay": true, "target": "zz"}]}]})";
    auto r = SceneLoader(assets, dir).load("many", nullptr);
    std::filesystem::remove_all(dir);
    // Four exactly: fewer would mean that one problem hid another, more that one was reported
    // twice.
    EXPECT_EQ(r.errors.size(), 4u) << ::testing::PrintToString(r.errors);
}

// Children nested `depth` deep under one root.
std::string nested(int depth) {
    // Each round of the first loop opens an object and its list of children, and each round of the
    // second closes one such pair. The last "]}" closes the objects list and the file. nested(1)
    // gives {"objects": [{"name": "n", "children": []}]}, so the depth counts the top object too.
    std::string text = "{\"objects\": [";
    for (int i = 0; i < depth; ++i) text += "{\"name\": \"n\", \"children\": [";
    for (int i = 0; i < depth; ++i) text += "]}";
    return text + "]}";
}

// Checks both sides of the limit: 64 levels load and 65 are refused. The third file is far deeper,
// to show that the depth is also bounded while the text is being read.
TEST(SceneFile, NestingIsBoundedAndRefusedPastTheLimit) {
    AssetCatalog assets({test::fixtureContent() / "art"}, {});
    auto dir = std::filesystem::temp_directory_path() / ("hotel-deep-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::ofstream(dir / "ok.json") << nested(64);
    std::ofstream(dir / "deep.json") << nested(65);
    std::ofstream(dir / "abyss.json") << nested(10000);  // once overflowed the stack
    SceneLoader loader(assets, dir);
    auto ok = loader.load("ok", nullptr);
    auto deep = loader.load("deep", nullptr);
    auto abyss = loader.load("abyss", nullptr);
    // Has to come before the ASSERT below, which leaves the test at once when it fails and would
    // leave the folder behind.
    std::filesystem::remove_all(dir);
    EXPECT_NE(ok.scene, nullptr) << ::testing::PrintToString(ok.errors);
    // One error for the whole file, not one for each object below the limit. The next line reads
    // errors[0], so an empty list must stop the test here.
    ASSERT_EQ(deep.errors.size(), 1u) << ::testing::PrintToString(deep.errors);
    EXPECT_NE(deep.errors[0].find("nest deeper than 64"), std::string::npos) << deep.errors[0];
    EXPECT_EQ(abyss.scene, nullptr);
    EXPECT_EQ(abyss.errors.size(), 1u);
}

// Reading /dev/zero never reaches an end, so these files can only be refused by looking at what
// they are before reading them. If that check went missing, this test would run on until memory
// gave out instead of failing neatly.
TEST(SceneFile, EndlessAndOversizedFilesAreRefusedBeforeTheyAreRead) {
    AssetCatalog assets({test::fixtureContent() / "art"}, {});
    auto dir = std::filesystem::temp_directory_path() / ("hotel-endless-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "templates");
    // The first argument is what the link points to, the second is the link itself. The expected
    // message speaks of a character device, so the loader has to look through the link to its
    // target.
    std::filesystem::create_symlink("/dev/zero", dir / "endless.json");
    std::filesystem::create_symlink("/dev/zero", dir / "templates" / "endless.json");
    // Is a sound scene in itself. It carries the check to the template's path, and the error must
    // name the template's file.
    std::ofstream(dir / "includes.json") << R"({"objects": [{"include": "endless"}]})";
    {
        // The inner block closes the stream, and so flushes it, before the loader looks at the
        // file's size.
        std::ofstream big(dir / "big.json");
        // Only the size is wrong here: the text is valid JSON with an empty list. The opening part
        // has 13 characters and the closing part 2, which gives the 15 added to the limit in the
        // expected message. Changing this text means changing that number.
        big << R"({"objects": [)" << std::string(kMaxContentFileBytes, ' ') << "]}";
    }
    SceneLoader loader(assets, dir);
    // The messages are std::string since they hold the folder's path and the limit, both put in at
    // run time.
    const struct {
        const char* scene;
        std::string error;
    } cases[] = {
        {"endless", (dir / "endless.json").string() + ":/: cannot read the file: it is a character device, not a plain file"},
        {"includes", (dir / "templates" / "endless.json").string() +
                         ":/: cannot read the file: it is a character device, not a plain file"},
        {"big", (dir / "big.json").string() + ":/: cannot read the file: it is " +
                    std::to_string(kMaxContentFileBytes + 15) + " bytes, more than the " +
                    std::to_string(kMaxContentFileBytes) + " such a file may hold"},
    };
    for (const auto& c : cases) {
        const auto r = loader.load(c.scene, nullptr);
        EXPECT_EQ(r.scene, nullptr) << c.scene;
        // Compares the whole list, so a second error after the refusal, such as one about broken
        // JSON, fails the case too.
        EXPECT_EQ(r.errors, std::vector<std::string>{c.error}) << c.scene;
    }
    // Removes the links themselves; remove_all does not follow them to the device.
    std::filesystem::remove_all(dir);
}

// Covers two ways to load: loadScene, whose result is checked after a frame has run, and
// loadSceneNow, which hands its errors back directly.
TEST(SceneFile, AFailedLoadKeepsTheCurrentSceneWhole) {
    Harness h("engine_lifecycle", test::fixtureContent());
    h->loadScene("no_such_scene");
    h.frame();
    EXPECT_EQ(h->scene()->name(), "engine_lifecycle");
    // The name alone could survive while the objects were gone, so one of the scene's objects is
    // looked up as well.
    EXPECT_NE(h.tryFind("a"), nullptr);
    EXPECT_FALSE(h.errors().empty());
    EXPECT_FALSE(h->loadSceneNow("../engine_lifecycle").empty());  // names are plain names, never paths
}

}  // namespace
