// The census of adapters that share the VxD port-driver stack: before the
// shared files go, it asks whether a sibling of the product still has an
// instance in the USB device class. Detection has read the DriverDesc of
// every instance of that class already and noted the family members among
// them; nothing the removal deletes before the census is one of them.
#include "removal.h"

bool CRemoval::HasSiblingAdapters()
{
    return (m_installation.m_nFamilySeen & ~fp::kProductFamilyBit) != 0;
}
