#pragma once
// Everything of the engine's math in one include.
#include "engine/core/math/color.h"
#include "engine/core/math/curve.h"
#include "engine/core/math/mathf.h"
#include "engine/core/math/quaternion.h"
#include "engine/core/math/types.h"
#include "engine/core/math/vector.h"
