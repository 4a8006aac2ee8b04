#pragma once
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// A cycling "loading" text: shows the strings of text one after another, moving on each time more than
/// interval seconds have gathered.
class LoadingDot : public eng::Component {
public:
    /// The strings shown in turn (at least one).
    std::vector<std::string> text;
    /// The text that shows them.
    eng::Ref<eng::Text> mText;
    /// Seconds each string stays.
    float interval = 0;
    /// Seconds gathered since the last change.
    float ticker = 0;
    /// How many changes have happened; the string shown is text[index mod count].
    int index = 0;

protected:
    void Start() override;
    void Update() override;

private:
    void Show();
};
