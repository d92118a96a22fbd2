#pragma once

namespace velmora::CommonUtils {

// The player's spending tier: 0, 5, 10 or 20.
int GetPaymentCap();

}  // namespace velmora::CommonUtils
