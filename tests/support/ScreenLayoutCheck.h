/*
 * Walks a tree of live UI objects and returns a list of layout faults as text, in three passes
 * over one short-lived checker. The first pass goes down the tree, carrying inherited mask,
 * opacity and panel, reports faults of single texts and controls, and collects the tappable areas.
 * The second compares those areas pairwise, so it has to come after the first. The third does not
 * use the walk: it builds a fresh draw list and looks for pictures drawn later than a text. An
 * empty result means that no pass found a fault.
 */
#pragma once
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RawImage.h"
#include "engine/ui/Rect.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"
#include "engine/ui/UiSystem.h"
#include "framework/ui/UIPanel.h"

/// What a player would see wrong on the screens now live under a root: a text that draws no line, a text
/// cut by its box, a text covered by a picture of its own screen drawn over it, a text or control outside
/// the screen, and two controls of one screen that overlap (where a tap cannot tell them apart). Each
/// problem is one line naming the object by its path. What lies wholly off the screen (a card slid away)
/// is not seen and not checked; pictures meant to lie over a screen's texts (a stamp over the poem, a sheet
/// over the answered choices) are named by the end of their path in meantToCover.
class ScreenLayoutCheck {
public:
    static std::vector<std::string> Problems(eng::GameObject* root,
                                             const std::vector<std::string>& meantToCover = {}) {
        ScreenLayoutCheck check;
        check.meantToCover_ = meantToCover;
        // The walk starts from a plain Scope, so masks, canvas groups and panels above the root
        // have no effect on it.
        check.Visit(root, Scope{});
        check.CompareControls();
        check.FindCoveredTexts(root);
        return check.problems_;
    }

private:
    // State inherited from the objects above. Visit takes it by value, so what one object changes
    // reaches its own children but not its siblings.
    struct Scope {
        bool clipped = false;
        eng::Rect clip;
        float alpha = 1;
        bool interactable = true;
        eng::GameObject* panel = nullptr;
    };
    // Holds raw object pointers, which is enough because the checker lives only for one call of
    // Problems and no frame runs in between.
    struct Control {
        std::string path;
        eng::GameObject* obj;
        eng::GameObject* panel;
        eng::Rect area;  // the part that can be tapped, in screen pixels
    };

    // Climbs past the checked root to the topmost parent, so the paths in reports and those
    // matched against meantToCover_ are full ones.
    static std::string PathOf(eng::GameObject* obj) {
        std::string path = obj->GetName();
        for (eng::GameObject* p = obj->GetParent(); p; p = p->GetParent()) path = p->GetName() + "/" + path;
        return path;
    }
    // Tests bytes, not characters: in UTF-8 no byte of a multi-byte character equals a space,
    // newline or tab, so a Chinese text counts as visible.
    static bool HasVisibleCharacters(const std::string& s) {
        return std::any_of(s.begin(), s.end(), [](char c) { return c != ' ' && c != '\n' && c != '\t'; });
    }
    // Half a pixel of slack absorbs rounding: against a screen starting at 0, a left edge at -0.4
    // is still inside, one at -0.6 is not.
    static bool Inside(const eng::Rect& inner, const eng::Rect& outer) {
        const float slack = 0.5f;
        return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
               inner.XMax() <= outer.XMax() + slack && inner.YMax() <= outer.YMax() + slack;
    }
    // Rectangles that merely share an edge do not meet; the common part must exceed half a pixel
    // both ways.
    static bool Meets(const eng::Rect& a, const eng::Rect& b) {
        eng::Rect both = eng::Rect::Intersect(a, b);
        return both.width > 0.5f && both.height > 0.5f;
    }
    // Tries the object and then its parents, so naming a container also exempts the pictures
    // inside it. The match is on plain text, not on whole names: "Card/Stamp" also fits a path
    // ending in "BigCard/Stamp".
    bool MeantToCover(eng::GameObject* obj) const {
        for (eng::GameObject* p = obj; p; p = p->GetParent()) {
            std::string path = PathOf(p);
            for (const auto& end : meantToCover_)
                if (path.size() >= end.size() && path.compare(path.size() - end.size(), end.size(), end) == 0)
                    return true;
        }
        return false;
    }
    // Strict: an object is not its own ancestor, which is why CompareControls tests for equal
    // objects separately.
    static bool IsAncestor(eng::GameObject* a, eng::GameObject* b) {
        for (eng::GameObject* p = b->GetParent(); p; p = p->GetParent())
            if (p == a) return true;
        return false;
    }

    void Visit(eng::GameObject* obj, Scope s) {
        if (!obj->IsAlive() || !obj->ActiveSelf()) return;
        if (auto* canvas = obj->GetComponent<eng::Canvas>(); canvas && !canvas->IsEnabled()) return;
        if (auto* panel = obj->GetComponent<UIPanel>()) s.panel = panel->gameObject();
        auto* rt = eng::RectTransform::Of(obj);
        // Groups and masks are gathered in a loop of their own before any text or control is
        // checked, so they count even when they stand after the text in the component list.
        for (auto& c : obj->Components()) {
            if (!c->IsAlive() || !c->IsEnabled()) continue;
            if (auto* g = dynamic_cast<eng::CanvasGroup*>(c.get())) {
                s.alpha = g->ignoreParentGroups ? g->alpha : s.alpha * g->alpha;
                s.interactable = s.interactable && g->interactable && g->blocksRaycasts;
            } else if (dynamic_cast<eng::RectMask2D*>(c.get()) && rt) {
                eng::Rect b = rt->WorldRect();
                // Nested masks narrow the clip: a mask spanning x 0 to 100 with one spanning 60 to
                // 200 inside it leaves 60 to 100.
                s.clip = s.clipped ? eng::Rect::Intersect(s.clip, b) : b;
                s.clipped = true;
            }
        }
        if (rt && s.alpha > 0.01f) {
            for (auto& c : obj->Components()) {
                if (!c->IsAlive() || !c->IsEnabled()) continue;
                if (auto* t = dynamic_cast<eng::Text*>(c.get())) CheckText(obj, *t, *rt, s);
                if (auto* sel = dynamic_cast<eng::Selectable*>(c.get()); sel && s.interactable)
                    AddControl(obj, *sel, *rt, s);
            }
        }
        // Children are visited even when this object is too faint to check, since a group below
        // with ignoreParentGroups starts again from its own alpha.
        for (auto& child : obj->Children()) Visit(child.get(), s);
    }

    void CheckText(eng::GameObject* obj, const eng::Text& t, const eng::RectTransform& rt, const Scope& s) {
        if (t.color.a <= 0.01f || !HasVisibleCharacters(t.text)) return;
        eng::Rect box = rt.GetRect();
        const auto& layout = t.GetLayout(box.Size());
        std::string what = PathOf(obj) + " \"" + t.text + "\"";
        // With no lines laid out the remaining checks have nothing to measure, so this one report
        // stands for the text.
        if (layout.lines.empty()) {
            problems_.push_back(what + " draws no line in its " + Size(box) + " box at font size " +
                                std::to_string(t.fontSize));
            return;
        }
        if (layout.truncated) problems_.push_back(what + " loses lines below its " + Size(box) + " box");
        if (t.horizontalOverflow == eng::HorizontalWrapMode::Wrap && layout.contentWidth > box.width + 1)
            problems_.push_back(what + " is wider than its " + Size(box) + " box");
        if (s.clipped) return;  // a list scrolls its rows under its mask
        eng::Rect world = rt.WorldRect();
        // Only a text partly on the screen is reported. On a 540 wide screen, one from x 500 to
        // 600 is a fault, while one from 560 to 660 counts as slid away.
        if (!Inside(world, Screen()) && Meets(world, Screen()))
            problems_.push_back(what + " reaches outside the screen");
    }

    void AddControl(eng::GameObject* obj, const eng::Selectable& sel, const eng::RectTransform& rt,
                    const Scope& s) {
        if (!sel.interactable) return;
        eng::Rect area = rt.WorldRect();
        // The area is cut to the mask first, so a list row scrolled half out of view is judged by
        // its visible part and one scrolled fully out is dropped.
        if (s.clipped) area = eng::Rect::Intersect(s.clip, area);
        if (area.width <= 0.5f || area.height <= 0.5f || !Meets(area, Screen())) return;
        if (!Inside(area, Screen())) problems_.push_back(PathOf(obj) + " reaches outside the screen");
        controls_.push_back({PathOf(obj), obj, s.panel, area});
    }

    void CompareControls() {
        for (size_t i = 0; i < controls_.size(); ++i)
            for (size_t j = i + 1; j < controls_.size(); ++j) {
                const Control& a = controls_[i];
                const Control& b = controls_[j];
                // A control nested in another is allowed to overlap it, as is a second control on
                // the same object. Controls outside any panel have a null panel and are compared
                // with one another.
                if (a.panel != b.panel || a.obj == b.obj || IsAncestor(a.obj, b.obj) ||
                    IsAncestor(b.obj, a.obj))
                    continue;
                eng::Rect both = eng::Rect::Intersect(a.area, b.area);
                if (both.width > 1 && both.height > 1)
                    problems_.push_back(a.path + " and " + b.path + " overlap by " + Size(both));
            }
    }

    // The upright box around the four transformed corners. For a turned rectangle it is larger
    // than the shape: a 100x100 square at 45 degrees gives about 141x141.
    static eng::Rect Bounds(const eng::Matrix2D& m, const eng::Rect& r) {
        eng::Vec2 p[4] = {m.Apply({r.x, r.y}), m.Apply({r.x, r.YMax()}), m.Apply({r.XMax(), r.YMax()}),
                          m.Apply({r.XMax(), r.y})};
        eng::Vec2 mn = p[0], mx = p[0];
        for (auto& q : p) {
            mn = {std::min(mn.x, q.x), std::min(mn.y, q.y)};
            mx = {std::max(mx.x, q.x), std::max(mx.y, q.y)};
        }
        return eng::Rect::FromMinMax(mn, mx);
    }
    static eng::GameObject* PanelOf(eng::GameObject* obj) {
        for (eng::GameObject* p = obj; p; p = p->GetParent())
            if (p->GetComponent<UIPanel>()) return p;
        return nullptr;
    }
    static bool Under(eng::GameObject* obj, eng::GameObject* root) {
        for (eng::GameObject* p = obj; p; p = p->GetParent())
            if (p == root) return true;
        return false;
    }
    /// Whether a drawn graphic hides what lies below it: a picture of some opacity that draws something.
    static bool Hides(const eng::UiDrawItem& item) {
        eng::Graphic* g = item.graphic;
        // Both opacities count together: a colour alpha of 0.8 in a group at 0.6 gives 0.48, too
        // faint to hide a text.
        if (g->color.a * item.groupAlpha < 0.5f) return false;
        if (auto* image = dynamic_cast<eng::Image*>(g))
            return image->type != eng::ImageType::Filled || image->fillAmount > 0.01f;
        return dynamic_cast<eng::RawImage*>(g) != nullptr;
    }

    /// A text's lines, each as drawn in screen pixels, that a later picture of the same screen covers by
    /// more than a third of a character.
    void FindCoveredTexts(eng::GameObject* root) {
        eng::UiDrawList list;
        list.Build();
        struct Drawn {
            const eng::UiDrawItem* item;
            eng::GameObject* panel;
        };
        // Kept in drawing order, so a higher index is drawn over a lower one. The entries point
        // into the batches of list, which must stay alive and not be rebuilt while they are used.
        std::vector<Drawn> order;
        for (const auto& batch : list.Batches())
            for (const auto& item : batch.items)
                if (Under(item.graphic->gameObject(), root))
                    order.push_back({&item, PanelOf(item.graphic->gameObject())});
        for (size_t i = 0; i < order.size(); ++i) {
            auto* t = dynamic_cast<eng::Text*>(order[i].item->graphic);
            if (!t || !order[i].panel || t->color.a * order[i].item->groupAlpha <= 0.01f ||
                !HasVisibleCharacters(t->text))
                continue;
            const eng::UiDrawItem& ti = *order[i].item;
            const auto& layout = t->GetLayout(ti.rect.Size());
            for (const auto& line : layout.lines) {
                if (line.width <= 0) continue;
                // line.top counts down from the top of the box while y grows upwards: with the box
                // top at 100, a line at top 10 and height 24 has its lower edge at 66.
                eng::Rect local(ti.rect.x + line.x, ti.rect.YMax() - line.top - line.height, line.width,
                                line.height);
                eng::Rect drawn = Bounds(ti.world, local);
                if (ti.clipped) drawn = eng::Rect::Intersect(drawn, ti.clip);
                // Takes a character to be about as wide as the line is high: for a 24 pixel line
                // the limit is 0.33 * 24 * 24, about 190 square pixels. Each picture is measured
                // against it alone; areas are not added up.
                float least = 0.33f * drawn.height * drawn.height;
                for (size_t j = i + 1; j < order.size(); ++j) {
                    const eng::UiDrawItem& gi = *order[j].item;
                    if (order[j].panel != order[i].panel || !Hides(gi) ||
                        MeantToCover(gi.graphic->gameObject()))
                        continue;
                    eng::Rect over = Bounds(gi.world, gi.rect);
                    if (gi.clipped) over = eng::Rect::Intersect(over, gi.clip);
                    eng::Rect both = eng::Rect::Intersect(drawn, over);
                    if (both.width * both.height > least && both.width > 2 && both.height > 2) {
                        problems_.push_back(PathOf(t->gameObject()) + " \"" + line.text +
                                            "\" is covered by " + PathOf(gi.graphic->gameObject()) + " (" +
                                            Size(both) + ")");
                        // One covering picture is enough, so a line is reported at most once.
                        break;
                    }
                }
            }
        }
    }

    static eng::Rect Screen() {
        eng::Vec2 size = eng::UiSystem::Get().ScreenSize();
        return {0, 0, size.x, size.y};
    }
    // Fractions are cut off, not rounded: 99.9 by 20.4 reads "99x20".
    static std::string Size(const eng::Rect& r) {
        return std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height));
    }

    std::vector<std::string> meantToCover_;
    std::vector<std::string> problems_;
    std::vector<Control> controls_;
};
