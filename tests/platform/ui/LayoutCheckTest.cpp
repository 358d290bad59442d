/*
 * Runs the layout checker over a small title screen that passes as built, then plants one fault at
 * a time and compares the reported lines. BuildTitleScreen creates the objects in the running
 * process, a case changes them through the returned pointers, and Problems() lays the scene out
 * and checks it. Each case starts with a Relaunch and a new screen. Further cases plant things
 * that look like faults but must not be reported.
 */
#include "platform/ui/LayoutCheck.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/UiLayout.h"
#include "support/TestProcess.h"

namespace {

using engine::GameObject;
using ::testing::IsEmpty;
using ::testing::MatchesRegex;

constexpr glm::vec2 kScreen{1920, 1080};  // the canvas's reference resolution: one pixel a unit

// A title screen: a dark backdrop with art, a white title and a light Play button with a black
// label. Every check passes on it as built.
struct TitleScreen {
    // These point into the scene and own nothing. Each relaunch is followed by building a new
    // screen.
    GameObject* canvas = nullptr;
    engine::Image* backdrop = nullptr;
    engine::Text* title = nullptr;
    GameObject* play = nullptr;
};

// Size and position are in canvas units from the parent's centre, with y upward. Play, 300x100 at
// (1000, -200), therefore has its centre at pixel (1960, 740) on the 1920x1080 screen, where y
// runs downward, and spans (1810, 690) to (2110, 790).
GameObject& AddBox(GameObject& parent, const std::string& name, glm::vec2 size,
                   glm::vec2 position = glm::vec2(0.0f)) {
    GameObject& child = parent.CreateChild(name);
    auto& rect = child.AddComponent<engine::RectTransform>();
    rect.sizeDelta = size;
    rect.anchoredPosition = position;
    return child;
}

GameObject& AddStretched(GameObject& parent, const std::string& name) {
    GameObject& child = parent.CreateChild(name);
    child.AddComponent<engine::RectTransform>().Stretch();
    return child;
}

TitleScreen BuildTitleScreen() {
    TitleScreen screen;
    // The canvas hangs under another object, so the reported paths begin with Screen/Canvas.
    screen.canvas = &GameObject::Create("Screen").CreateChild("Canvas");
    screen.canvas->AddComponent<engine::Canvas>();
    // Added first, so it is drawn behind the title and the button and does not count as covering
    // them.
    screen.backdrop = &AddStretched(*screen.canvas, "Backdrop").AddComponent<engine::Image>();
    screen.backdrop->sprite = "UI/Backdrop";
    screen.backdrop->color = {0.1f, 0.1f, 0.2f, 1};
    screen.title =
        &AddBox(*screen.canvas, "Title", {600, 100}, {0, 200}).AddComponent<engine::Text>();
    screen.title->text = "Lasso Ranch";
    screen.title->fontSize = 48;
    // The text may shrink from 48 down to 24 to fit its box, and a text that still does not fit is
    // reported at this smallest size.
    screen.title->minFontSize = 24;
    screen.play = &AddBox(*screen.canvas, "Play", {300, 100}, {0, -200});
    screen.play->AddComponent<engine::Button>();
    // No sprite is set, so this is a plain fill and needs no art.
    screen.play->AddComponent<engine::Image>().color = {0.9f, 0.9f, 0.9f, 1};
    auto& label = AddStretched(*screen.play, "Label").AddComponent<engine::Text>();
    label.text = "Play";
    label.color = engine::Color::Black();
    return screen;
}

// The process's resources are a temporary folder holding the backdrop's art alone.
class LayoutCheckTest : public testing_support::TestProcess {
protected:
    engine::ProcessOptions Options() const override {
        engine::ProcessOptions options = TestProcess::Options();
        options.resourcesDir = resources_.Path();
        return options;
    }

    void SetUp() override {
        // The art is written before the base SetUp, so it is in place when the process starts with
        // this resources folder.
        std::filesystem::create_directories(resources_.Path() / "Art" / "UI");
        // The stream is a temporary, so the file is flushed and closed at the end of this
        // statement.
        std::ofstream(resources_.Path() / "Art" / "UI" / "Backdrop.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="4" height="4"/>)";
        TestProcess::SetUp();
    }

    // Gives one line of text per problem. The clear colour is what a text is judged against when
    // no graphic lies behind it.
    static std::vector<std::string> Problems(engine::Color clearColor = engine::Color::Black()) {
        std::vector<std::string> lines;
        for (const engine::LayoutProblem& problem :
             engine::CheckLayout(engine::UiLayout::LayOut(kScreen), {kScreen, clearColor})) {
            lines.push_back(ToString(problem));
        }
        return lines;
    }

    // Belongs to the fixture, so the art is still there after a Relaunch within a test.
    testing_support::TempFolder resources_;
};

TEST_F(LayoutCheckTest, ACleanScreenHasNoProblems) {
    BuildTitleScreen();
    EXPECT_THAT(Problems(), IsEmpty());
}

TEST_F(LayoutCheckTest, EachPlantedFaultIsReportedOnItsView) {
    struct Case {
        const char* name;
        std::function<void(TitleScreen&)> plant;
        // The complete list in order: an extra problem fails the case just as a missing one does.
        std::vector<::testing::Matcher<const std::string&>> problems;
        engine::Color clearColor = engine::Color::Black();
    };
    const std::vector<Case> cases = {
        {"text too long for its box at its smallest size",
         [](TitleScreen& s) {
             s.title->text =
                 "The herd broke through the fence at dawn and ran for the hills: round up every "
                 "stray before sundown, and mind the bull by the creek, who takes no rope kindly";
         },
         {MatchesRegex(
             R"(Screen/Canvas/Title: text does not fit 600x100 at 24 \(needs [0-9]+x[0-9]+\))")}},
        {"sprite without art",
         [](TitleScreen& s) { s.play->GetComponent<engine::Image>()->sprite = "UI/Menu/Play"; },
         {"Screen/Canvas/Play: image sprite \"UI/Menu/Play\" has no art"}},
        {"sprite whose name leaves the resources",
         [](TitleScreen& s) { s.backdrop->sprite = "../Art/UI/Backdrop"; },
         {"Screen/Canvas/Backdrop: image sprite \"../Art/UI/Backdrop\" has no art"}},
        {"button under an opaque panel drawn after it",
         [](TitleScreen& s) {
             // The panel hides the title and the label too, but the button alone is reported,
             // because covering matters for what takes input.
             AddStretched(*s.canvas, "Panel").AddComponent<engine::Image>().color = {0, 0, 0, 1};
         },
         {"Screen/Canvas/Play: covered by Screen/Canvas/Panel"}},
        {"button off the screen",
         [](TitleScreen& s) {
             s.play->GetComponent<engine::RectTransform>()->anchoredPosition = {1000, -200};
         },
         {"Screen/Canvas/Play: off the screen: (1810, 690)-(2110, 790) on 1920x1080"}},
        {"grey text on a grey backdrop",
         [](TitleScreen& s) {
             // The two greys have luminances of about 0.21 and 0.32, so the ratio is roughly 0.37
             // / 0.26 = 1.4.
             s.backdrop->color = {0.5f, 0.5f, 0.5f, 1};
             s.title->color = {0.6f, 0.6f, 0.6f, 1};
         },
         {"Screen/Canvas/Title: contrast 1.4:1 on Screen/Canvas/Backdrop (text #999999 on "
          "#808080)"}},
        {"white text faded by its group over a dark backdrop",
         [](TitleScreen& s) {
             // The contrast uses the blended colour, not the text's own white. Red comes to 0.3 *
             // 255 + 0.7 * 26, about 94 or 5E, and blue to 0.3 * 255 + 0.7 * 51, about 112 or 70.
             s.title->GetGameObject().AddComponent<engine::CanvasGroup>().alpha = 0.3f;
         },
         {"Screen/Canvas/Title: contrast 2.7:1 on Screen/Canvas/Backdrop (text #5E5E70 on "
          "#1A1A33)"}},
        {"white text straight on a white clear colour",
         [](TitleScreen& s) {
             // With the backdrop inactive, nothing lies between the title and the clear colour.
             // The label keeps the button's fill behind it and stays readable.
             s.backdrop->GetGameObject().SetActive(false);
             s.title->color = engine::Color::White();
         },
         {"Screen/Canvas/Title: contrast 1.0:1 on the clear colour (text #FFFFFF on #FFFFFF)"},
         engine::Color::White()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the previous case's screen, whose views would otherwise be laid out and checked
        // along with the new one.
        Relaunch();
        TitleScreen screen = BuildTitleScreen();
        c.plant(screen);
        EXPECT_THAT(Problems(c.clearColor), ::testing::ElementsAreArray(c.problems));
    }
}

// What is not shown, or cannot be reached anyway, is no problem; an outline carries its text.
TEST_F(LayoutCheckTest, HiddenViewsIdleButtonsAndOutlinedTextsPass) {
    const std::vector<std::pair<const char*, std::function<void(TitleScreen&)>>> cases = {
        {"a faulty view in a group at alpha 0",
         [](TitleScreen& s) {
             // The missing art and the position off the screen are both reported for a visible
             // button, as the cases above show.
             s.play->AddComponent<engine::CanvasGroup>().alpha = 0;
             s.play->GetComponent<engine::Image>()->sprite = "UI/Menu/Play";
             s.play->GetComponent<engine::RectTransform>()->anchoredPosition = {1000, -200};
         }},
        {"a covered button that takes no input",
         [](TitleScreen& s) {
             // The same panel over a button that takes input is reported as covering it.
             s.play->GetComponent<engine::Button>()->interactable = false;
             AddStretched(*s.canvas, "Panel").AddComponent<engine::Image>().color = {0, 0, 0, 1};
         }},
        {"white outlined text on white",
         [](TitleScreen& s) {
             // Without the outline, white on white would have a contrast of 1:1.
             s.backdrop->color = engine::Color::White();
             s.title->outline = true;
         }},
    };
    for (const auto& [name, plant] : cases) {
        SCOPED_TRACE(name);
        Relaunch();
        TitleScreen screen = BuildTitleScreen();
        plant(screen);
        EXPECT_THAT(Problems(), IsEmpty());
    }
}

}  // namespace
