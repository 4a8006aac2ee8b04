#pragma once

/// Base of event parameters; the game sends every event without one.
class VeyEventParam {};

/// An event parameter carrying one int.
class VeyIntEventParam : public VeyEventParam {
public:
    explicit VeyIntEventParam(int v) : value(v) {}
    int value;
};
