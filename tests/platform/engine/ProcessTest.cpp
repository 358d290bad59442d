/*
 * Checks the life of a whole process: where it keeps its data, how it paces frames, what survives
 * a relaunch, and how it quits, pauses and builds templates. Most tests use a fixture with a
 * running process, while two build their own because they need particular options or the real
 * clock. A relaunch stands for closing and reopening the program: files and preferences are
 * expected back, while state slots, objects, opened links and time start afresh.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>

#include "platform/engine/Application.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Time.h"
#include "platform/io/AssetsFolder.h"
#include "platform/io/Preferences.h"
#include "support/TestProcess.h"

namespace {

// A minimal state slot; its value of 0 marks a newly created one.
struct Counter {
    int value = 0;
};

class ProcessTest : public testing_support::TestProcess {
protected:
    engine::ProcessOptions Options() const override {
        engine::ProcessOptions options = TestProcess::Options();
        options.productName = "Test Ranch";
        return options;
    }
};

// The data folder is named by the options and the assets are found from the executable, so the
// same build runs from its build tree and from an installed copy.
TEST(ProcessFolders, ComeFromTheOptionsAndTheExecutablesPlace) {
    testing_support::TempFolder home;
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied because the pointer from getenv may be invalidated by the setenv below. The pointer
    // is later only compared with null, to tell an unset variable from an empty one.
    const std::string saved = previous != nullptr ? previous : "";
    ::setenv("XDG_DATA_HOME", home.Path().c_str(), 1);
    {
        // The process lives in its own block so that it is gone before the environment is put
        // back.
        engine::ProcessOptions options;
        options.appFolderName = "ranch-test";
        options.consoleLog = false;
        engine::Process process(options);
        EXPECT_EQ(process.DataFolder(), home.Path() / "ranch-test");
        EXPECT_EQ(process.AssetsFolder(), engine::PackagedAssetsFolder());
        EXPECT_TRUE(std::filesystem::is_directory(process.AssetsFolder() / "resources"))
            << process.AssetsFolder();
    }
    if (previous != nullptr) {
        ::setenv("XDG_DATA_HOME", saved.c_str(), 1);
    } else {
        ::unsetenv("XDG_DATA_HOME");
    }
    // Options left at their defaults are refused with an exception.
    EXPECT_THROW(engine::Process(engine::ProcessOptions{}), std::invalid_argument);
}

// On the real clock a frame waits out the target frame rate unless the frame cap is off: eight
// empty frames at 8 per second take a second capped, next to nothing uncapped.
TEST(ProcessFrameCap, OffLetsRealClockFramesRunWithoutWaiting) {
    testing_support::TempFolder folder;
    for (const bool capped : {true, false}) {
        SCOPED_TRACE(capped ? "capped" : "uncapped");
        engine::ProcessOptions options = engine::ProcessOptions::Quiet(folder.Path());
        // Only on the real clock can the elapsed time show whether frames waited.
        options.virtualClock = false;
        options.frameCap = capped;
        engine::Process process(options);
        engine::Application::SetTargetFrameRate(8);
        const double start = engine::Time::realtimeSinceStartup();
        for (int frame = 0; frame < 8; ++frame) {
            process.Frame();
        }
        const double elapsed = engine::Time::realtimeSinceStartup() - start;
        if (capped) {
            // The bound lies just below seven waits of 1/8 s, 0.875 s, so it holds even if one of
            // the eight frames does not wait.
            EXPECT_GE(elapsed, 0.85);
        } else {
            EXPECT_LT(elapsed, 0.5);
        }
    }
}

TEST_F(ProcessTest, RelaunchKeepsFilesAndPreferencesAndNothingElse) {
    Process().State<Counter>().value = 7;
    Process().Prefs().SetString("UserId", "abc");
    Process().Prefs().SetInt("Rating", 4);
    std::ofstream(DataFolder() / "note.txt") << "kept";
    auto& keeper = engine::GameObject::Create("Keeper");
    engine::DontDestroyOnLoad(keeper);
    engine::Application::OpenURL("https://example.org");
    engine::Time::SetTimeScale(0.5);
    // Moves the frame count off zero, so that the 0 expected after the relaunch shows a real
    // reset.
    RunFrames(3);

    Relaunch();  // preferences are written at quit, without an explicit Save

    EXPECT_EQ(Process().State<Counter>().value, 0);
    EXPECT_EQ(Process().Prefs().GetString("UserId"), "abc");
    EXPECT_EQ(Process().Prefs().GetInt("Rating"), 4);
    std::ifstream note(DataFolder() / "note.txt");
    std::string text;
    note >> text;
    EXPECT_EQ(text, "kept");
    // DontDestroyOnLoad does not carry an object over into a new process.
    EXPECT_EQ(engine::FindObject("Keeper"), nullptr);
    EXPECT_TRUE(engine::Application::OpenedURLs().empty());
    EXPECT_EQ(engine::Time::frameCount(), 0);
    EXPECT_EQ(engine::Time::timeScale(), 1.0);
}

TEST_F(ProcessTest, SlotsAreDestroyedInReverseOrderOfCreation) {
    // Static because member functions of a local class cannot use the enclosing function's
    // automatic variables. It also keeps its text between repeated runs, hence the clear below.
    static std::string order;
    struct First {
        ~First() { order += "first;"; }
    };
    struct Second {
        // First is complete before this constructor ends, so it counts as the older slot although
        // Second was asked for first. Destroying in reverse lets Second's destructor still rely on
        // First.
        Second() { engine::Process::Current().State<First>(); }  // created inside another slot
        ~Second() { order += "second;"; }
    };
    order.clear();
    Process().State<Second>();
    // Ends the old process, and with it the slots whose destructors write the order.
    Relaunch();
    EXPECT_EQ(order, "second;first;");  // Second depends on First, which it created
}

TEST_F(ProcessTest, ApplicationFactsAndQuit) {
    EXPECT_EQ(engine::Application::productName(), "Test Ranch");
    EXPECT_FALSE(engine::Application::version().empty());
    EXPECT_GT(engine::Application::systemMemorySize(), 0);
    EXPECT_EQ(engine::Application::persistentDataPath(), DataFolder().string());

    std::string opened;
    // The custom opener receives the address in addition to the recorded list, which still grows
    // by one.
    engine::Application::SetUrlOpener([&](const std::string& url) { opened = url; });
    engine::Application::OpenURL("https://example.org/a");
    EXPECT_EQ(opened, "https://example.org/a");
    EXPECT_EQ(engine::Application::OpenedURLs().size(), 1u);

    class Quitter : public engine::Component {
    protected:
        void Update() override {
            if (engine::Time::frameCount() == 4) {
                engine::Application::Quit();
            }
        }
    };
    engine::GameObject::Create("Quitter").AddComponent<Quitter>();
    // Run returns only because the component asks to quit when it reads frame 4; afterwards the
    // count is one higher, 5.
    Process().Run();
    EXPECT_EQ(engine::Time::frameCount(), 5);
}

TEST_F(ProcessTest, PauseReachesEnabledComponents) {
    class PauseListener : public engine::Component {
    public:
        std::vector<bool> seen;

    protected:
        void OnApplicationPause(bool paused) override { seen.push_back(paused); }
    };
    auto& listener = engine::GameObject::Create("Listener").AddComponent<PauseListener>();
    // The callback comes from within SetPaused, as no frame is run here. The repeated true changes
    // nothing and is not reported again.
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(true);
    engine::Application::SetPaused(false);
    EXPECT_EQ(listener.seen, (std::vector<bool>{true, false}));
}

// The builder returns the root, and the child made inside it comes along. An unregistered path
// gives null and an error line instead of an exception.
TEST_F(ProcessTest, TemplatesBuildRegisteredTrees) {
    engine::Resources::RegisterTemplate("Prefabs/Sign", []() -> engine::GameObject& {
        auto& root = engine::GameObject::Create("Sign");
        root.CreateChild("Text");
        return root;
    });
    engine::GameObject* sign = engine::Resources::Instantiate("Prefabs/Sign");
    ASSERT_NE(sign, nullptr);
    EXPECT_NE(sign->Find("Text"), nullptr);
    EXPECT_EQ(engine::Resources::Instantiate("Prefabs/Missing"), nullptr);
    EXPECT_TRUE(Captured().Contains(engine::LogLevel::Error,
                                    "No template registered at \"Prefabs/Missing\""));
}

}  // namespace
