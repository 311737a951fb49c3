// What detection reports: a bit set.
#pragma once

enum DetectionVerdictBits {
    VERDICT_FOUND = 0x01,         // an instance of the product, or its modem INF
    VERDICT_NO_DEVICE_KEY = 0x02, // a USB instance names the product but has no DeviceKey
    VERDICT_INF_PRESENT = 0x10,   // one of the product's INF files exists
};

typedef int DetectionVerdict;
