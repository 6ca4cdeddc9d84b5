// The consent flow on the menu, driven through the desktop consent module and its form.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

#include "platform/ads/consent_desktop.h"
#include "support/harness.h"

namespace hotel::test {
namespace {

// Starts the menu scene with a consent module whose config fixes the status, a failing step or an
// answer file, then reads back how many forms were loaded and shown, which answer was kept and
// which errors were logged. The config travels through withConsent into the Harness, and consent()
// fetches the module out again. The flow runs over several frames, so a test has to advance the
// harness before it reads the counts. ConsentFirstRun adds a folder on disk, so that two harnesses
// built one after the other act as two launches of the game.
SetupOptions withConsent(DesktopConsentConfig config) {
    SetupOptions o;
    o.consent = std::move(config);
    return o;
}

// Dereferences the lookup unchecked, so the harness must hold a DesktopConsentModule; the tests
// that call this build theirs through withConsent.
DesktopConsentModule& consent(Harness& h) { return *h->module<DesktopConsentModule>(); }

// Takes the spot from the module's own box for the choice, so the tests follow the form's layout.
// It only taps: frames must still be advanced before the result is read.
void tapChoice(Harness& h, ConsentChoice choice) { h.tapAt(DesktopConsentModule::choiceBox(choice).centre()); }

// A form that loads and then fails to show counts as loaded 1, shown 0, which is why the two are
// kept apart. The errors are the exact list expected, so an empty one demands silence.
struct FlowCase {
    const char* name;
    DesktopConsentConfig config;
    int loaded;
    int shown;
    std::vector<std::string> errors;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name instead of the raw
// bytes of the struct.
void PrintTo(const FlowCase& c, std::ostream* os) { *os << c.name; }

// A nullopt status leaves the decision to the module; with a form available, the table below
// expects it to be shown once.
DesktopConsentConfig config(std::optional<ConsentStatus> status, bool available = true) {
    DesktopConsentConfig c;
    c.status = status;
    c.formAvailable = available;
    return c;
}

// The member pointer selects which step fails: &DesktopConsentConfig::loadError with {2, "no
// form"} sets loadError alone and leaves the other two steps to succeed.
DesktopConsentConfig failing(std::optional<FormError> DesktopConsentConfig::*step, FormError error) {
    DesktopConsentConfig c;
    c.*step = std::move(error);
    return c;
}

class ConsentFlow : public ::testing::TestWithParam<FlowCase> {};

TEST_P(ConsentFlow, EndsAsTheModuleAnswers) {
    const FlowCase& c = GetParam();
    Harness h("main", withConsent(c.config));
    h.advance(0.5);
    EXPECT_EQ(consent(h).formsLoaded(), c.loaded);
    EXPECT_EQ(consent(h).formsShown(), c.shown);
    // formShown() is the state now and formsShown() the running total. Nothing is tapped here, so
    // a form that was shown must still be up.
    EXPECT_EQ(consent(h).formShown(), c.shown > 0);
    EXPECT_EQ(h.errors(), c.errors);
}

// The last argument turns each case's name into the test's name, so names must be unique and hold
// no spaces or punctuation.
INSTANTIATE_TEST_SUITE_P(
    Answers, ConsentFlow,
    ::testing::Values(
        FlowCase{"NoFormAvailable", config(std::nullopt, false), 0, 0, {}},
        FlowCase{"ObtainedStoredNotShown", config(ConsentStatus::Obtained), 1, 0, {}},
        FlowCase{"NotRequiredStoredNotShown", config(ConsentStatus::NotRequired), 1, 0, {}},
        FlowCase{"RequiredInTheDebugArea", config(std::nullopt), 1, 1, {}},
        FlowCase{"UpdateFails", failing(&DesktopConsentConfig::updateError, {1, "offline"}), 0, 0,
                 {"consent form error 1: offline"}},
        FlowCase{"LoadFails", failing(&DesktopConsentConfig::loadError, {2, "no form"}), 0, 0,
                 {"consent form error 2: no form"}},
        FlowCase{"ShowFails", failing(&DesktopConsentConfig::showError, {3, "cannot show"}), 1, 0,
                 {"consent form error 3: cannot show"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ConsentManager, AsksAsAChildsGameInTheDebugArea) {
    Harness h("main", withConsent({}));
    // One frame is enough, because only the request is examined and not its answer.
    h.frame();
    const auto& request = consent(h).lastRequest();
    ASSERT_TRUE(request);
    EXPECT_TRUE(request->tagForUnderAgeOfConsent);
    EXPECT_EQ(request->debugSettings.geography, DebugGeography::Eea);
    EXPECT_EQ(request->debugSettings.testDeviceHashedIds, std::vector<std::string>{""});
}

TEST(ConsentManager, DismissedWhileStillRequiredIsLoadedAndShownAgain) {
    // The status is set in the config, so declining closes the form but leaves consent required:
    // one load and one show at the start, then one more of each after the tap, giving 2 and 2.
    Harness h("main", withConsent(config(ConsentStatus::Required)));
    h.advance(0.5);
    ASSERT_TRUE(consent(h).formShown());
    tapChoice(h, ConsentChoice::Decline);
    h.advance(0.5);
    EXPECT_EQ(consent(h).formsLoaded(), 2);
    EXPECT_EQ(consent(h).formsShown(), 2);
    EXPECT_TRUE(consent(h).formShown());
    EXPECT_TRUE(h.errors().empty());
}

class ConsentFirstRun : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder carries the running test's name, so tests of this fixture do not read each
        // other's answers.
        dir_ = std::filesystem::temp_directory_path() /
               ("hotel-consent-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Cleared before use as well as after: an answer left by an interrupted run would make
        // this launch no longer the first.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }
    // Sets no status, only the file, so what a harness finds there decides whether the form is
    // shown.
    DesktopConsentConfig stored() const {
        DesktopConsentConfig c;
        c.answerFile = dir_ / "consent.json";
        return c;
    }
    std::filesystem::path dir_;
};

TEST_F(ConsentFirstRun, FormCoversTheMenuUntilAChoiceAndDoesNotComeBack) {
    {
        Harness h("main", withConsent(stored()));
        h.advance(kMenuLoading);
        ASSERT_TRUE(consent(h).formShown());
        EXPECT_EQ(consent(h).consentStatus(), ConsentStatus::Required);
        h.press("playButton");  // under the form: the finger lands on the form, not on the menu
        h.advance(0.2);
        EXPECT_EQ(h->scene()->name(), "main");

        tapChoice(h, ConsentChoice::Agree);
        h.advance(1.0);
        EXPECT_FALSE(consent(h).formShown());
        EXPECT_EQ(consent(h).consentStatus(), ConsentStatus::Obtained);
        EXPECT_EQ(consent(h).formsLoaded(), 2);  // loaded again after the answer, and not shown
        EXPECT_EQ(consent(h).formsShown(), 1);
        // The same press that did nothing under the form now changes the scene, which proves the
        // form had stopped it and not a dead button.
        h.press("playButton");
        h.advance(0.2);
        EXPECT_EQ(h->scene()->name(), "outdoorScene");
    }
    // The first harness was destroyed at the end of its block, so this one can know the answer
    // only from the file.
    Harness next("main", withConsent(stored()));
    next.advance(0.5);
    EXPECT_EQ(consent(next).answer(), ConsentChoice::Agree);
    EXPECT_FALSE(consent(next).formShown());
    EXPECT_EQ(consent(next).formsShown(), 0);
    EXPECT_TRUE(next.errors().empty());
}

TEST_F(ConsentFirstRun, ATapOffTheChoicesAnswersNothing) {
    Harness h("main", withConsent(stored()));
    h.advance(0.5);
    h.tapAt({720, 200});
    h.down(DesktopConsentModule::choiceBox(ConsentChoice::Agree).centre());
    h.up(DesktopConsentModule::choiceBox(ConsentChoice::Decline).centre());  // slid off: no choice
    h.advance(0.2);
    EXPECT_TRUE(consent(h).formShown());
    EXPECT_FALSE(std::filesystem::exists(dir_ / "consent.json"));
}

TEST_F(ConsentFirstRun, AnUnreadableAnswerIsAskedAgain) {
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // harness reads it.
    std::ofstream(dir_ / "consent.json") << "{ not json";
    {
        Harness h("main", withConsent(stored()));
        h.advance(0.5);
        EXPECT_TRUE(consent(h).formShown());
        ASSERT_EQ(h.errors().size(), 1u);
        EXPECT_NE(h.errors()[0].find("no answer in it"), std::string::npos);
        tapChoice(h, ConsentChoice::Decline);
        h.advance(0.5);
    }
    Harness next("main", withConsent(stored()));
    next.advance(0.5);
    EXPECT_EQ(consent(next).answer(), ConsentChoice::Decline);
    EXPECT_FALSE(consent(next).formShown());
    // What could not be read was set aside before the new answer went over it, not lost.
    std::ifstream aside(dir_ / "consent.json.unreadable");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(aside), {}), "{ not json");
}

TEST_F(ConsentFirstRun, AnAnswerFileThatIsNoPlainFileIsOneLineAndNoWait) {
    const struct {
        const char* kind;
        void (*make)(const std::filesystem::path&);
    } kinds[] = {
        {"a FIFO", [](const std::filesystem::path& at) { ASSERT_EQ(::mkfifo(at.c_str(), 0600), 0); }},
        {"a character device", [](const std::filesystem::path& at) { std::filesystem::create_symlink("/dev/zero", at); }},
        {"a folder", [](const std::filesystem::path& at) { std::filesystem::create_directories(at); }},
    };
    // Opening a FIFO that has no writer blocks, and /dev/zero never reaches an end, so a plain
    // read of either would hang the test instead of failing it.
    for (const auto& k : kinds) {
        std::filesystem::remove_all(dir_ / "consent.json");
        k.make(dir_ / "consent.json");
        Harness h("main", withConsent(stored()));
        h.advance(0.5);
        EXPECT_TRUE(consent(h).formShown()) << k.kind;
        ASSERT_EQ(h.errors().size(), 1u) << k.kind;
        EXPECT_NE(h.errors()[0].find(std::string("cannot read (it is ") + k.kind + ", not a plain file); the form is asked again"),
                  std::string::npos)
            << h.errors()[0];
    }
}

TEST_F(ConsentFirstRun, WithNowhereToKeepItTheAnswerIsSaidOnceAndKeptForTheRun) {
    DesktopConsentConfig c;
    // Asks for the answer to be kept while leaving answerFile unset.
    c.keepAnswer = true;  // as the window, whose user's data folder could not be had
    Harness h("main", withConsent(c));
    h.advance(0.5);
    tapChoice(h, ConsentChoice::Agree);
    h.advance(0.5);
    EXPECT_EQ(consent(h).answer(), ConsentChoice::Agree);
    EXPECT_EQ(h.errors(), std::vector<std::string>{"consent: no file to keep it in; the answer is kept for this run only"});
}

TEST(ConsentManager, LeavingTheSceneBeforeTheAnswerDropsTheCallback) {
    Harness h("main", withConsent(config(ConsentStatus::Required)));
    h.frame();  // the update is asked; its answer comes next frame
    ASSERT_TRUE(h->loadSceneNow("outdoorScene").empty());
    h.advance(0.5);
    EXPECT_EQ(h->scene()->name(), "outdoorScene");
    // Half a second is enough for a form to load in the tests above, so zero means the callback
    // was dropped, not that it is late.
    EXPECT_EQ(consent(h).formsLoaded(), 0);
    EXPECT_TRUE(h.errors().empty());
}

TEST(ConsentSettings, ReadFromTheGamesSettings) {
    Harness h("main");
    DesktopConsentConfig c = DesktopConsentConfig::fromSettings(h.engine());
    EXPECT_FALSE(c.status);
    EXPECT_TRUE(c.formAvailable);
    EXPECT_FALSE(c.updateError || c.loadError || c.showError);
    EXPECT_TRUE(h.errors().empty());
}

}  // namespace
}  // namespace hotel::test
