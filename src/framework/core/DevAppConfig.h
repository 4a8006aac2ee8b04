#pragma once
#include "framework/core/AppConfig.h"

/// The configuration of the desktop editor: a development channel in Chinese, consent on, version 1.0.0.
/// Its save-store password is a setting of the text resource "DevAppConfig" (key "CustomKey").
class DevAppConfig : public AppConfig {
public:
    /// Text resource holding the development password.
    static constexpr const char* FILE_LOAD_NAME = "DevAppConfig";

    DevAppConfig();
};
