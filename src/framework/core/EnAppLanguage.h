#pragma once

/// The languages an in-app switch can choose.
enum class EnAppLanguage : int { English = 0, Chinese = 1 };
