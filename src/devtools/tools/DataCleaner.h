#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

/// Developer tool: counts, for each of the seven positions of a history of number draws, how often each
/// number from 1 to 33 was drawn there, and shows the numbers from most to least frequent in a label.
class DataCleaner : public eng::Component {
public:
    /// One draw: seven numbers in their positions.
    struct Lottery {
        int num1 = 0, num2 = 0, num3 = 0, num4 = 0, num5 = 0, num6 = 0, num7 = 0;
        Lottery(int n1, int n2, int n3, int n4, int n5, int n6, int n7)
            : num1(n1), num2(n2), num3(n3), num4(n4), num5(n5), num6(n6), num7(n7) {}
        /// The number at position 0 to 6.
        int At(int position) const;
    };
    /// One number of one position: how often and what share of the draws.
    struct NumData {
        int num = 0;
        int showCount = 0;
        float percent = 0;
    };
    /// The statistics of a list of draws.
    class LotteryProbability {
    public:
        int count = 0;
        int minNum = 1;
        int maxNum = 33;
        int maxCol = 7;
        std::map<int, std::map<int, int>> calcDataDict;
        std::map<int, std::vector<NumData>> result;

        /// Counts the first `count` draws of the list.
        LotteryProbability(const std::vector<Lottery>& dataList, int count);
        /// 33 lines of seven cells "{num:00}/{count}/{percent:0.00}%", two spaces apart.
        std::string GetResultText() const;

    private:
        void AddNum(int slotId, int num);
    };

    /// The draw history: text resource address (Assets) of the scene object.
    std::string ta;
    /// Where the table is shown.
    eng::Ref<eng::Text> mText;
    std::vector<Lottery> lotteries;

    /// Draws of a history text: fields 3 to 9 of each non-empty line (split at single spaces); a line
    /// without seven numbers there is skipped with a warning.
    static std::vector<Lottery> Parse(const std::string& text);

protected:
    void Start() override;
};
