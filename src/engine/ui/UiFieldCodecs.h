#pragma once
// The UI's field types for registrations: their enum tables and field lists live beside them.
#include "engine/ui/Animator.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/FieldCodec.h"
#include "engine/ui/Image.h"
#include "engine/ui/NamedChildren.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/TextStyle.h"
