// The census of adapters that share the VxD port-driver stack: before the
// shared files go, it asks whether a sibling of the product still has an
// instance in the USB device class.
#include "removal.h"

#include "../detect/match.h"

bool CRemoval::HasSiblingAdapters()
{
    unsigned char present = 0;
    if (!m_installation.ClassKeyPresent(fp::K1_UsbClass))
        return false; // no USB class, no adapter of the family
    for (int k = fp::kFirstInstance; k <= fp::kLastInstance; ++k) {
        char szKeyPath[kPathBufferSize];
        char szDesc[kPathBufferSize];
        if (!m_installation.ProbeClassInstance(fp::K1_UsbClass, k, fp::V_DriverDesc, szKeyPath,
                                               szDesc))
            continue;
        // Each text is compared over its own length and the first row that
        // matches counts alone: "QLMB-207 ..." must not also count as
        // "QLMB ...", which the order of the rows already rules out.
        for (int i = 0; i < fp::kFamilySize; ++i) {
            if (ValueMatches(szDesc, fp::Family[i].driverDesc)) {
                present |= fp::Family[i].bit;
                break;
            }
        }
    }
    return (present & ~fp::kProductFamilyBit) != 0;
}
