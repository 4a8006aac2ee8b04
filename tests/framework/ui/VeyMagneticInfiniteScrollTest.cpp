/*
 * Exercises a picker whose entries form an endless vertical ring and whose entry nearest the pivot
 * gets its own colour, size and style. The fixture builds the view by hand, and tests move it
 * either by ScrollBy, which shifts the entries by a distance, or by a simulated drag, which ends
 * in a glide onto the nearest entry. Positions and highlight are read after a frame has run,
 * because the component updates them there.
 */
#include <gtest/gtest.h>

#include "FrameworkUiFixture.h"
#include "engine/ui/LayoutLoader.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiAutomation.h"
#include "framework/ui/VeyMagneticInfiniteScroll.h"

using eng::GameObject;
using eng::RectTransform;

namespace {

/// Four labelled entries 100 apart, the first on the selection point at the view's centre.
class MagneticScrollTest : public FrameworkUiFixture {
protected:
    void SetUp() override {
        FrameworkUiFixture::SetUp();
        view = MakeBox(MakeCanvas(), "Picker", {0, 0}, {400, 800});
        auto* pivotObj = GameObject::New("Pivot", view);
        pivotObj->AddComponent<RectTransform>()->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
        // The view is inactive while the component is added, so it starts only after its entries,
        // pivot and spacing are filled in and SetActive turns the view on again.
        view->SetActive(false);
        scroll = view->AddComponent<VeyMagneticInfiniteScroll>();
        scroll->selectedColor = eng::Color{1, 0, 0, 1};
        scroll->normalColor = eng::Color{0, 0, 1, 1};
        scroll->selectedFontSize = 40;
        scroll->normalFontSize = 24;
        for (int i = 0; i < 4; ++i) {
            auto* item = GameObject::New("Item" + std::to_string(i), view);
            auto* rt = item->AddComponent<RectTransform>();
            // The entries sit at 0, -100, -200 and -300, so scrolling by a positive amount lifts
            // later entries toward the pivot at 0.
            rt->Set({0.5f, 0.5f}, {0.5f, 0.5f}, {0, -100.0f * i}, {400, 100});
            auto* label = GameObject::New("Label", item);
            label->AddComponent<RectTransform>()->Stretch();
            texts.push_back(label->AddComponent<eng::Text>());
            scroll->items.push_back(rt);
        }
        scroll->pivot = RectTransform::Of(pivotObj);
        scroll->spacing = 100;
        view->SetActive(true);
        Frames(1);
    }
    /// Index of the one entry with the selected look, checking every other has the normal look.
    int Highlighted() {
        int found = -1;
        for (int i = 0; i < 4; ++i) {
            // The font size serves as the mark of selection, since 40 and 24 differ; colour and
            // style must then agree with it.
            bool selected = texts[i]->fontSize == 40;
            EXPECT_EQ(texts[i]->fontStyle, selected ? eng::FontStyle::Bold : eng::FontStyle::Normal) << i;
            EXPECT_EQ(texts[i]->color, selected ? scroll->selectedColor : scroll->normalColor) << i;
            if (!selected) {
                EXPECT_EQ(texts[i]->fontSize, 24) << i;
            }
            if (selected) {
                EXPECT_EQ(found, -1) << "only one entry is selected";
                found = i;
            }
        }
        return found;
    }

    GameObject* view = nullptr;
    VeyMagneticInfiniteScroll* scroll = nullptr;
    std::vector<eng::Text*> texts;
};

TEST_F(MagneticScrollTest, TheEntryNearestThePivotTakesTheSelectedLook) {
    EXPECT_EQ(Highlighted(), 0);
    EXPECT_EQ(scroll->selectedItem.Get(), scroll->items[0].Get());
    struct Case {
        float offset;
        int nearest;
    };
    float at = 0;
    // The ring of four is 400 long: entries more than 200 from the point come round the other side.
    for (auto c : std::vector<Case>{{100, 1}, {140, 1}, {160, 2}, {290, 3}, {360, 0}, {-90, 3}}) {
        // ScrollBy is relative, so the offset already reached is subtracted to arrive at the
        // absolute offset of the case.
        scroll->ScrollBy(c.offset - at);
        at = c.offset;
        Frames(1);
        EXPECT_EQ(Highlighted(), c.nearest) << c.offset;
        EXPECT_EQ(scroll->selectedItem.Get(), scroll->items[c.nearest].Get()) << c.offset;
    }
}

TEST_F(MagneticScrollTest, AReleasedDragGlidesOntoTheNearestEntryAndTheHighlightFollows) {
    // The drag lifts the entries by 130, which puts entry 1 at 30 and entry 2 at -70. Entry 1 is
    // nearer, so the glide runs from 30 to 0 and is caught on the way after one frame.
    EXPECT_TRUE(eng::UiAutomation::Drag(view, {0, -130}));  // upward on the screen
    Frames(1);
    EXPECT_TRUE(scroll->IsSnapping());
    float mid = scroll->items[1]->anchoredPosition.y;
    EXPECT_GT(mid, 0);
    EXPECT_LT(mid, 30);
    RunFor(0.3);
    EXPECT_FALSE(scroll->IsSnapping());
    EXPECT_NEAR(scroll->items[1]->anchoredPosition.y, 0, 1e-3);
    EXPECT_EQ(Highlighted(), 1);

    // From offset 100 this leads to 320, where entry 3 is at 20. It settles at 300, and entry 0,
    // at 300 there, wraps by 400 to -100.
    eng::UiAutomation::Drag(view, {0, -220});  // on past the end of the ring
    RunFor(0.3);
    EXPECT_NEAR(scroll->items[3]->anchoredPosition.y, 0, 1e-3);
    EXPECT_NEAR(scroll->items[0]->anchoredPosition.y, -100, 1e-3) << "the first entry came round below";
    EXPECT_EQ(Highlighted(), 3);
}

TEST_F(MagneticScrollTest, AnEqualDistanceKeepsTheEarlierEntry) {
    // They lie at 50 and -50. A later entry must be strictly nearer to replace an earlier one,
    // which keeps the choice stable on a tie.
    scroll->ScrollBy(50);  // entries 0 and 1 both 50 from the pivot
    Frames(1);
    EXPECT_EQ(Highlighted(), 0);
}

TEST_F(MagneticScrollTest, WithoutEntriesOrPivotNothingIsSelected) {
    // SetUp has already selected entry 0, so the next frame must clear that selection, not just
    // leave it alone.
    scroll->pivot = nullptr;
    Frames(1);
    EXPECT_EQ(scroll->selectedItem.Get(), nullptr);
    scroll->items.clear();
    Frames(1);  // nothing to do, nothing breaks
}

TEST_F(MagneticScrollTest, ALayoutSetsTheLooks) {
    // A is the only entry and therefore the nearest, so it must show the selected look: size 50
    // and red. The colour is given without an alpha part and is expected to come out opaque.
    auto doc = eng::Json::parse(R"({"root": {"name": "Years", "components": [{"type": "RectTransform"},
        {"type": "VeyMagneticInfiniteScroll", "items": [{"ref": "A", "component": "RectTransform"}],
         "pivot": {"ref": ".", "component": "RectTransform"}, "spacing": 80,
         "selectedColor": "#FF0000", "normalColor": "#00FF00", "selectedFontSize": 50, "normalFontSize": 30,
         "selectedFontStyle": "Bold", "normalFontStyle": "Normal"}],
      "children": [{"name": "A", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]}})");
    auto* root = eng::LayoutLoader::InstantiateDocument(doc, "Test", nullptr, false);
    auto* s = root->GetComponent<VeyMagneticInfiniteScroll>();
    ASSERT_NE(s, nullptr);
    EXPECT_FLOAT_EQ(s->spacing, 80);
    EXPECT_EQ(s->selectedFontSize, 50);
    Frames(1);
    EXPECT_EQ(root->Find("A")->GetComponent<eng::Text>()->fontSize, 50);
    EXPECT_EQ(root->Find("A")->GetComponent<eng::Text>()->color, (eng::Color{1, 0, 0, 1}));
}

}  // namespace
