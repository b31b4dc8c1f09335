/*
 * Bounds-checked copy of one custom property out of the list.
 */
#include "model/custominfo.h"

void TCustomContent::getCustomInfo(int index, TCustomInfo &custom) const
{
    if (index >= 0 && index < Count())
        custom = customList.at(index);
}
