// Windows 98 machines with the product installed, as its installer and the
// system leave them, and what the removal records on them, for the removal
// and flow tests.
#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <initializer_list>
#include <string>
#include <vector>

#include "tests/sim/sim_machine.h"
#include "tests/support/product_rows.h"

namespace win9x
{

// The product's registry rows and files as the tests spell them, under the
// names the removal and flow tests use.
using namespace rows;

// Lines of the simulated machine's record of writes, as Machine::Writes
// renders them.
inline std::string Del(const std::string& file, bool deleted = true)
{
    return "DeleteFile " + file + (deleted ? " -> 1" : " -> 0");
}

inline std::string Tree(const std::string& key, long rc = 0)
{
    return "RegDeleteTree " + key + " -> " + std::to_string(rc);
}

inline std::string SetAttributes(const std::string& file, DWORD attributes, bool set = true)
{
    char hex[16];
    std::snprintf(hex, sizeof(hex), "0x%lX", attributes);
    return "SetFileAttributes " + file + " [" + hex + "]" + (set ? " -> 1" : " -> 0");
}

// Devices of other makers that share the classes: nothing of them may go.
inline void SeedBystanders(sim::Machine& m)
{
    m.SetString(Instance(kUsbClass, 1), "DriverDesc", "Generic USB Hub");
    m.SetString(Instance(kWdmClass, 3), "MatchingDeviceId", "USB\\VID_046D&PID_C52B");
    m.SetString(Instance(kModemClass, 5), "PortDriver", "serialui.vxd");
    m.SetString(Instance(kModemClass, 5), "InfPath", "MDMGEN.INF");
    m.SetString(Instance(kModemClass, 5), "MatchingDeviceId", "MDMGEN288");
    m.AddKey("ENUM\\USB\\VID_046D&PID_C52B\\0000");
    m.AddFile("C:\\WINDOWS\\inf\\mdmgen.inf", "[Version]\r\n");
    m.AddFile("C:\\WINDOWS\\SYSTEM\\serialui.vxd", "MZ");
}

// The shared VxD stack: files F6 to F9 and the service key K9.
inline void SeedSharedStack(sim::Machine& m)
{
    for (const std::string& f : kSharedFiles)
        m.AddFile(f, "MZ");
    m.SetString(kMapsys, "ImagePath", "sysfmapr.sys");
    m.AddKey(std::string(kMapsys) + "\\Enum");
}

// The product with the VxD port-driver stack: a USB class instance that
// detection follows through DeviceKey to a Device of "VRKUSB...", the
// enumerated USB device and modem with instances beneath them (names of
// equal length, as the system makes them), the modem class instance, and the
// VxD sequence's INF files and keys (kVxdFiles, kVxdKeys).
inline void SeedVxdInstall(sim::Machine& m)
{
    m.SetString(Instance(kUsbClass, 0), "DriverDesc", kProductDesc);
    m.SetString(Instance(kUsbClass, 0), "DeviceKey", "5&1A2B3C4D&0&1");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Device", "VRKUSB.SYS");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&2", "Device", "VRKUSB.SYS");
    m.AddKey(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&3\\LogConfig");
    m.SetString(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&1&0", "Driver", "Modem\\0000");
    m.SetString(std::string(kUsbModemEnum) + "\\5&1A2B3C4D&0&2&0", "Driver", "Modem\\0000");
    m.SetString(Instance(kModemClass, 0), "PortDriver", "sysfport.vxd");
    m.SetString(Instance(kModemClass, 0), "InfPath", "MDMVRK2U.INF");
    m.SetString(Instance(kModemClass, 0), "DriverDesc", "KR420-BDX USB Modem");
    for (const std::string& f : kVxdFiles)
        m.AddFile(f, "[Version]\r\n");
    for (const std::string& k : kVxdKeys)
        m.AddKey(k);
    SeedSharedStack(m);
}

// The product with the WDM modem driver: instances in the WDM and WDM modem
// classes that name its hardware id, the WDM modem's modem class instance,
// the enumerated USB device and WDM modem, and the system's INF copies and
// the WDM sequence's keys (kWdmFiles, kWdmKeys).
inline void SeedWdmInstall(sim::Machine& m)
{
    m.SetString(Instance(kWdmClass, 2), "MatchingDeviceId", kHardwareId);
    m.SetString(Instance(kWdmModemClass, 0), "MatchingDeviceId", kHardwareId);
    m.SetString(Instance(kModemClass, 2), "MatchingDeviceId", "WDM_MODEM\\VKQ9901");
    m.SetString(Instance(kModemClass, 2), "PortDriver", "wdmmdmld.vxd");
    m.SetString(std::string(kUsbEnum) + "\\5&1A2B3C4D&0&1", "Driver", "Wdm\\0002");
    m.SetString(std::string(kWdmModemEnum) + "\\5&1A2B3C4D&0&1", "Driver", "Modem\\0002");
    for (const std::string& f : kWdmFiles)
        m.AddFile(f, "[Version]\r\n");
    for (const std::string& k : kWdmKeys)
        m.AddKey(k);
}

// What the removal records, part by part in the order it deletes; a test
// whose machine differs from the seeded one joins the parts with its own
// lines. With onMachine false a part is recorded as where none of it is on
// the machine: no file deleted, no key found.
using Seq = std::vector<std::string>;

inline Seq Join(std::initializer_list<Seq> parts)
{
    Seq all;
    for (const Seq& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// s without the given lines: what a later sequence does not try again.
inline Seq Without(Seq s, std::initializer_list<std::string> lines)
{
    for (const std::string& line : lines)
        s.erase(std::remove(s.begin(), s.end(), line), s.end());
    return s;
}

// s with every line from replaced by to.
inline Seq Replace(Seq s, const std::string& from, const std::string& to)
{
    std::replace(s.begin(), s.end(), from, to);
    return s;
}

// s with the line from replaced by the lines to, in its place.
inline Seq Replace(Seq s, const std::string& from, const Seq& to)
{
    auto it = std::find(s.begin(), s.end(), from);
    if (it == s.end())
        return s;
    it = s.erase(it);
    s.insert(it, to.begin(), to.end());
    return s;
}

// A read-only file (archive bit set, as a copy from a CD has it) deleted:
// the read-only attribute cleared first.
inline Seq ReadOnlyDeleted(const std::string& file)
{
    return {SetAttributes(file, FILE_ATTRIBUTE_ARCHIVE), Del(file)};
}

// A read-only file whose deletion fails all the same: cleared, refused, and
// read-only again.
inline Seq ReadOnlyKept(const std::string& file)
{
    return {SetAttributes(file, FILE_ATTRIBUTE_ARCHIVE), Del(file, false),
            SetAttributes(file, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY)};
}

// The deletion of a group's files, then its keys, each in its order. With
// onMachine false none of them is there.
inline Seq RowsRemoval(const std::vector<std::string>& files, const std::vector<std::string>& keys,
                       bool onMachine)
{
    Seq s;
    for (const std::string& f : files)
        s.push_back(Del(f, onMachine));
    for (const std::string& k : keys)
        s.push_back(Tree(k, onMachine ? 0 : ERROR_FILE_NOT_FOUND));
    return s;
}

// The VxD flavour's shared stack, F6 to F9 and then K9: tried only while no
// sibling adapter runs on it.
inline Seq SharedStackRemoval(bool onMachine = true)
{
    return RowsRemoval(kSharedFiles, kSharedKeys, onMachine);
}

// The VxD flavour's own files and keys, always tried: F3, F4, F1 and F2,
// then K6 and K7.
inline Seq VxdFileAndEnumRemoval(bool onMachine = true)
{
    return RowsRemoval(kVxdFiles, kVxdKeys, onMachine);
}

// The class instances SeedVxdInstall names the product in: the USB class
// instance, then its modem's.
inline Seq VxdInstanceRemoval()
{
    return {Tree(Instance(kUsbClass, 0)), Tree(Instance(kModemClass, 0))};
}

// What the VxD sequence deletes on SeedVxdInstall.
inline Seq VxdSequence()
{
    return Join({SharedStackRemoval(), VxdFileAndEnumRemoval(), VxdInstanceRemoval()});
}

// The WDM sequence after the VxD sequence, on a machine without the WDM
// flavour: F4 and K6 were tried already, F5 and K8 are not there, and no
// modem class instance has the WDM modem's hardware id.
inline Seq WdmSequenceAfterVxd()
{
    return {Del(kF5, false), Tree(kWdmModemEnum, ERROR_FILE_NOT_FOUND)};
}

// What the whole removal deletes on SeedVxdInstall: the VxD sequence that
// detection saw, then the WDM sequence.
inline Seq VxdRemoval()
{
    return Join({VxdSequence(), WdmSequenceAfterVxd()});
}

// The WDM flavour's files and keys, always tried: F4 and F5, then K6 and K8.
inline Seq WdmFileAndEnumRemoval(bool onMachine = true)
{
    return RowsRemoval(kWdmFiles, kWdmKeys, onMachine);
}

// What the WDM sequence deletes on SeedWdmInstall: after the files and keys,
// the class instances in the order they are probed, each number in the WDM
// modem class before the WDM class, then the modem class.
inline Seq WdmSequence()
{
    return Join({WdmFileAndEnumRemoval(),
                 {Tree(Instance(kWdmModemClass, 0)), Tree(Instance(kWdmClass, 2)),
                  Tree(Instance(kModemClass, 2))}});
}

// The VxD sequence after the WDM sequence: F4 and K6 were tried already.
// With onMachine false none of the rest is on the machine.
inline Seq VxdSequenceAfterWdm(bool onMachine = true)
{
    return Without(
        Join({SharedStackRemoval(onMachine), VxdFileAndEnumRemoval(onMachine)}),
        {Del(kF4), Del(kF4, false), Tree(kUsbEnum), Tree(kUsbEnum, ERROR_FILE_NOT_FOUND)});
}

// What the whole removal deletes on SeedWdmInstall: the WDM sequence, then
// the VxD sequence, which finds none of its own there.
inline Seq WdmRemoval()
{
    return Join({WdmSequence(), VxdSequenceAfterWdm(false)});
}

} // namespace win9x
