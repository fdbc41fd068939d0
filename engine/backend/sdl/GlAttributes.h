// The drawing context an application asks for, handed to SDL before its window is made.
#pragma once

#include "engine/backend/Application.h"

namespace eng {

void requestGlAttributes(const ContextAttributes& attrs);

}  // namespace eng
