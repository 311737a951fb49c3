// Which instances of a device class are there: the class key listed once,
// so that a scan opens only the numbers that exist instead of every number
// from 0000 to 0255.
#pragma once

#include "footprint.h"
#include "instance_set.h"

// The instance numbers a scan of the class (a K row with "%s") visits, into
// visit: the listed sub-keys whose names are exactly four decimal digits
// from 0000 to 0255, the texts the numbered scan prints, so that the scan
// meets the same keys ("0256", "00003", "3" or "000A" are no instance of
// it). None when the class key is missing. Every number when the key holds
// more sub-keys than there are numbers (probing each number is then fewer
// calls than listing), or when it cannot be listed or counted: then the
// numbers are probed as they always were. One listing, the key closed again.
void ListClassInstances(const char* pszClassKeyFormat, CInstanceSet& visit);

// The instance number a listed name stands for, or -1 when it is none.
int InstanceNumberOf(const char* pszName);
