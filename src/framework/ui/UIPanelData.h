#pragma once

/// A screen data record that says itself whether another one is the same. Screens' records are plain
/// classes and compare by identity; this is for records that want value equality.
template <class T>
class UIPanelData {
public:
    virtual ~UIPanelData() = default;
    /// Whether other carries the same data as this record.
    virtual bool IsSameData(const T& other) const = 0;
};
