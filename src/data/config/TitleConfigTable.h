#pragma once
#include <memory>
#include <string>
#include <vector>

#include "data/config/TitleConfigData.h"
#include "data/config/VeyConfigTable.h"

/// The ladder of rank titles; each holds from a total rank score on.
class TitleConfigTable : public VeyConfigTable<TitleConfigTable, TitleConfigData> {
public:
    /// The title reached with maxScore (the empty text when the table is empty).
    std::string GetTitle(int maxScore) const;
    /// The score from which the reached title holds (0 when the table is empty).
    int GetTitleStartScore(int maxScore) const;
    /// The reached title; the next title and its score, or the empty text and -1 at the top.
    std::string GetTitleAndNext(int maxScore, std::string& nextTitle, int& nextTitleScore) const;
    /// The next title and its score as GetTitleAndNext gives them.
    void GetNextTitleAndScore(int maxScore, std::string& nextTitle, int& nextTitleScore) const;

    /// Every row of the file (duplicate ids included), sorted by score once loaded.
    std::vector<std::shared_ptr<const TitleConfigData>> dataList;

protected:
    std::string tableName() const override { return "TitleConfig"; }
    void OnDataLoaded(ConfigBuffer buffer) override;

private:
    /// Index in dataList of the last title whose score does not exceed maxScore (0 when none does).
    size_t ReachedPosition(int maxScore) const;
};
