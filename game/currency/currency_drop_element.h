#pragma once
// The looks of a currency drop object.
#include <cstdint>

enum class CurrencyDropElement : int32_t { Dollar = 0, Diamond = 1, Coin = 2 };
