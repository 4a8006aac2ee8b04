/*
 * Checks the formatter that rewrites a layout text in a compact form, and the printer beneath it
 * that breaks JSON into lines. The main tests take one wordy dialog, format it, and compare both
 * the text and the instance that the loader builds from it. That second comparison guards the
 * central rule: formatting may drop values that a new component has anyway, but must not change
 * what is built. The rest covers line width and rejected input.
 */
#include <gtest/gtest.h>

#include <string>

#include "UiTestUtil.h"
#include "engine/ui/LayoutError.h"
#include "engine/ui/LayoutFormat.h"
#include "engine/ui/LayoutLoader.h"

using namespace eng;

namespace {

/// A dialog in the long form: every value on its own line and many values a new component has anyway.
const char* kVerbose = R"({
 "root": {
  "name": "Dialog",
  "active": true,
  "components": [
   {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "pivot": [0.5, 0.5],
    "offsetMin": [0, 0], "offsetMax": [0, 0]},
   {"type": "CanvasGroup", "alpha": 1, "interactable": true}
  ],
  "children": [
   {"name": "Dim", "components": [
     {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
      "offsetMax": [0, 0]},
     {"type": "Image", "color": "#1E140C99", "raycastTarget": true}]},
   {"name": "Box", "components": [
     {"type": "RectTransform", "anchorMin": [0.5, 0.5], "anchorMax": [0.5, 0.5], "pivot": [0.5, 0.5],
      "anchoredPosition": [0, 40, 0], "sizeDelta": [880, 600], "scale": [1, 1, 1]},
     {"type": "Image", "color": "#FFFFFFFF", "sprite": "Sprites/UI/RoundButton"}],
    "children": [
     {"name": "Msg", "active": false, "components": [
       {"type": "RectTransform", "sizeDelta": [100, 100]},
       {"type": "Text", "text": "竹外桃花三两枝，春江水暖鸭先知。蒌蒿满地芦芽短，正是河豚欲上时。",
        "fontSize": 28, "color": [0.2, 0.16, 0.12, 1], "alignment": "MiddleCenter", "lineSpacing": 1.2}]},
     {"name": "Ok", "components": [
       {"type": "Button", "targetGraphic": {"ref": "Box", "component": "Image"}, "interactable": true}]}
    ]}
  ]
 },
 "names": [{"name": "R_Msg_Text", "path": "Box/Msg"}, {"name": "R_Ok_Button", "path": "Box/Ok"}]
})";

class LayoutFormatTest : public UiFixture {
protected:
    /// The written state of the layout's instance (every non-default field of every component).
    std::string Built(const std::string& text) {
        // Builds the layout and writes it back as JSON. Two texts that differ in spacing, or in
        // whether they spell out defaults, give the same string, so comparing the strings compares
        // the instances.
        GameObject* root = LayoutLoader::InstantiateDocument(Json::parse(text), "test", nullptr, false);
        std::string state = LayoutLoader::Write(root).dump();
        GameObject::Destroy(root);
        // A frame passes after the destroy so that the engine can finish with this instance before
        // the next one is built.
        Frames(1);
        return state;
    }
};

TEST_F(LayoutFormatTest, CompactFormBuildsTheSameInstance) {
    std::string compact = LayoutFormat::Format(kVerbose, "test");
    EXPECT_EQ(Built(compact), Built(kVerbose));
    // Formatting must settle after one pass, or files would change again each time the formatter
    // ran over them.
    EXPECT_EQ(LayoutFormat::Format(compact, "test"), compact);  // already in form
}

TEST_F(LayoutFormatTest, WritesOneLinePerComponentAndLeavesDefaultsOut) {
    std::string compact = LayoutFormat::Format(kVerbose, "test");
    // Default values such as "active": true, alpha 1, font size 28 and the white colour are gone.
    // The rect transform of Msg disappears completely, since its size of 100 x 100 is the default
    // and the loader adds one to an object without it, while CanvasGroup stays as a bare type
    // because dropping it would remove the component. Values that stay keep their notation: one
    // colour remains a string and the other a list. A component that is too long for its line
    // continues one level deeper.
    EXPECT_EQ(compact, R"({
  "root": {"name": "Dialog", "components": [
    {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
      "offsetMax": [0, 0]},
    {"type": "CanvasGroup"}
  ], "children": [
    {"name": "Dim", "components": [
      {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "offsetMin": [0, 0],
        "offsetMax": [0, 0]},
      {"type": "Image", "color": "#1E140C99"}
    ]},
    {"name": "Box", "components": [
      {"type": "RectTransform", "anchoredPosition": [0, 40, 0], "sizeDelta": [880, 600]},
      {"type": "Image", "sprite": "Sprites/UI/RoundButton"}
    ], "children": [
      {"name": "Msg", "active": false, "components": [
        {"type": "Text", "text": "竹外桃花三两枝，春江水暖鸭先知。蒌蒿满地芦芽短，正是河豚欲上时。",
          "color": [0.2, 0.16, 0.12, 1], "alignment": "MiddleCenter", "lineSpacing": 1.2}
      ]},
      {"name": "Ok", "components": [
        {"type": "Button", "targetGraphic": {"ref": "Box", "component": "Image"}}
      ]}
    ]}
  ]},
  "names": [{"name": "R_Msg_Text", "path": "Box/Msg"}, {"name": "R_Ok_Button", "path": "Box/Ok"}]
}
)");
}

// Print takes any JSON value and knows nothing of components, so no defaults are dropped here. The
// text ends with a line break even for an empty list.
TEST_F(LayoutFormatTest, PrintsShortValuesOnOneLine) {
    struct Case {
        const char* json;
        const char* printed;
    };
    const Case cases[] = {
        {R"([1, 2.5, -3])", "[1, 2.5, -3]\n"},
        {R"({"a": {"ref": "Box/Ok", "component": "Text"}})",
         "{\"a\": {\"ref\": \"Box/Ok\", \"component\": \"Text\"}}\n"},
        {R"({"s": "一二三"})", "{\"s\": \"一二三\"}\n"},
        {R"([])", "[]\n"},
    };
    for (auto& c : cases) EXPECT_EQ(LayoutFormat::Print(Json::parse(c.json)), c.printed) << c.json;
}

TEST_F(LayoutFormatTest, LongListsOfNumbersShareLines) {
    Json numbers = Json::array();
    for (int i = 0; i < 60; ++i) numbers.push_back(1000 + i);
    std::string printed = LayoutFormat::Print(numbers);
    EXPECT_EQ(Json::parse(printed), numbers);
    // Each number takes four digits and a separator of two characters, about 360 characters
    // together. One number on each line would need at least 60 line breaks.
    EXPECT_LE(std::count(printed.begin(), printed.end(), '\n'), 6);
    // Walks from one line break to the next and measures the text between them. The numbers are
    // plain ASCII, so bytes and columns are the same here.
    for (size_t start = 0, end; (end = printed.find('\n', start)) != std::string::npos; start = end + 1)
        EXPECT_LE(end - start, static_cast<size_t>(LayoutFormat::kWidth));
}

TEST_F(LayoutFormatTest, UnknownTypesAndFieldsAreErrors) {
    // The formatter has to know a component's defaults to drop them, so a type or field it cannot
    // look up is an error and is not passed through.
    EXPECT_THROW(LayoutFormat::Format(R"({"root": {"name": "A", "components": [{"type": "Nope"}]}})", "t"),
                 LayoutError);
    EXPECT_THROW(
        LayoutFormat::Format(R"({"root": {"name": "A", "components": [{"type": "Text", "nope": 1}]}})", "t"),
        LayoutError);
    // Broken JSON is reported as a LayoutError as well, so callers have one exception type to
    // catch.
    EXPECT_THROW(LayoutFormat::Format("{", "t"), LayoutError);
    // A document without a "root" object is refused even if its other keys are valid.
    EXPECT_THROW(LayoutFormat::Format(R"({"names": []})", "t"), LayoutError);
}

}  // namespace
