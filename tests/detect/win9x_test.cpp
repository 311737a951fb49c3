// Detection on Windows 95/98/Me, on the simulated machine: the verdict and
// flavour for each kind of installation, what it probes and in what order it
// looks at the files, and that nothing is written.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "detect/plan.h"
#include "tests/detect/detect_support.h"
#include "tests/detect/sim_seeder.h"
#include "tests/perf/perf_machines.h"
#include "tests/sim/sim_machine.h"

namespace
{

using dt::Instance;
using dt::kUsbClass;
using dt::kWdmClass;
using dt::kWdmModemClass;

using rows::kF1;
using rows::kF2;
using rows::kF3;
using rows::kF4;

const char kWindows[] = "C:\\WINDOWS";

// What a machine holds, as a set of traces.
enum Trace : unsigned {
    kVxd = 1u << 0,         // Usb\0002: the product, its device driven by VRKUSB
    kNoDeviceKey = 1u << 1, // Usb\0004: the product, without DeviceKey
    kOtherDevice = 1u << 2, // Usb\0005: the product, its device driven by something else
    kNoDevice = 1u << 3,    // Usb\0006: the product, its device key without Device
    kWdm = 1u << 4,         // Wdm\0001: the product's hardware id
    kWdmModem = 1u << 5,    // WDMMODEM\0007: the product's hardware id, lower case
    kF1File = 1u << 6,
    kF2File = 1u << 7,
    kF3File = 1u << 8,
    kF4File = 1u << 9,
    kBystanders = 1u << 10, // other makers' devices in every class
    kAllInfs = kF1File | kF2File | kF3File | kF4File,
};

void AddUsbInstance(sim::Machine& m, int k, const std::string& deviceKey, const char* device)
{
    m.SetString(Instance(kUsbClass, k), "DriverDesc", dt::kProductDesc);
    if (deviceKey.empty())
        return;
    m.SetString(Instance(kUsbClass, k), "DeviceKey", deviceKey);
    m.AddKey(dt::kUsbDevice + deviceKey);
    if (device)
        m.SetString(dt::kUsbDevice + deviceKey, "Device", device);
}

void Seed(sim::Machine& m, unsigned traces)
{
    if (traces & kBystanders) {
        m.SetString(Instance(kUsbClass, 0), "DriverDesc", "USB Root Hub");
        m.SetString(Instance(kUsbClass, 0), "DeviceKey", "ROOT_HUB\\PCI_8086");
        m.SetString(Instance(kUsbClass, 1), "DriverDesc", "QLMB-207 USB Port Adapter");
        m.SetString(Instance(kWdmClass, 0), "MatchingDeviceId", "USB\\VID_046D&PID_C00E");
        m.SetString(Instance(kWdmModemClass, 0), "MatchingDeviceId", "USB\\VID_0D5A&PID_0214");
        m.AddFile("C:\\WINDOWS\\inf\\mdmgen.inf", "[Version]\r\n");
    }
    if (traces & kVxd)
        AddUsbInstance(m, 2, dt::kDeviceKey, "VRKUSB.SYS");
    if (traces & kNoDeviceKey)
        AddUsbInstance(m, 4, "", nullptr);
    if (traces & kOtherDevice)
        AddUsbInstance(m, 5, "5&1A2B3C4D&0&5", "USBSER.SYS");
    if (traces & kNoDevice)
        AddUsbInstance(m, 6, "5&1A2B3C4D&0&6", nullptr);
    if (traces & kWdm)
        m.SetString(Instance(kWdmClass, 1), "MatchingDeviceId", dt::kHardwareId);
    if (traces & kWdmModem)
        m.SetString(Instance(kWdmModemClass, 7), "MatchingDeviceId",
                    "usb\\vid_0d5a&pid_0213&rev_0100");
    if (traces & kF1File)
        m.AddFile(kF1, "[Version]\r\n");
    if (traces & kF2File)
        m.AddFile(kF2, std::string("PNF\0\1", 5));
    if (traces & kF3File)
        m.AddFile(kF3, "[Version]\r\n");
    if (traces & kF4File)
        m.AddFile(kF4, "[Version]\r\n");
}

struct Outcome {
    DetectionVerdict verdict;
    bool wdm;
};

Outcome Detect(sim::Machine& m)
{
    sim::Scope scope(m);
    CRemovalPlan inst;
    m.ClearRecord();
    Outcome o;
    o.verdict = inst.DetectOnWin9x();
    o.wdm = inst.IsWdmInstall();
    EXPECT_TRUE(m.Writes().empty()) << "detection only reads";
    EXPECT_EQ(0, m.OpenKeyHandles());
    EXPECT_EQ(0, m.OpenFileHandles());
    return o;
}

// The files the verdict looked at (the plan's part of the record looks at
// the product's rows afterwards when nothing else shows it is there).
std::vector<std::string> FileProbes(const sim::Machine& m)
{
    std::vector<std::string> probes;
    for (size_t i = 0; i < perf::VerdictEnd(m.ops); ++i)
        if (m.ops[i].call == "GetFileAttributes")
            probes.push_back(m.ops[i].Render());
    return probes;
}

// Which files the verdict looks at: none; the modem INF alone, which marks
// an installation whose registry entries are gone; the INF files
// (rows::kWin9xInfFiles), once the product is found; the modem INF, then
// the INF files.
enum FilesLooked { NO_FILE, MODEM_INF, INFS, MODEM_INF_THEN_INFS };

size_t Count(FilesLooked looked)
{
    const size_t infs = rows::kWin9xInfFiles.size();
    return looked == NO_FILE ? 0 : looked == MODEM_INF ? 1 : looked == INFS ? infs : 1 + infs;
}

struct Scenario {
    const char* name;
    unsigned traces;
    DetectionVerdict verdict;
    bool wdm;
    FilesLooked filesProbed;
};

TEST(DetectOnWin9x, VerdictAndFlavourForEachInstallation)
{
    const Scenario cases[] = {
        {"nothing", 0, 0, false, MODEM_INF},
        {"other makers' devices only", kBystanders, 0, false, MODEM_INF},
        // The modem INF alone is an installation, found again among the INFs.
        {"modem INF alone", kF1File, 0x11, false, MODEM_INF_THEN_INFS},
        {"modem INF among bystanders", kF1File | kBystanders, 0x11, false, MODEM_INF_THEN_INFS},
        // The other INFs are looked at only once the product is found.
        {"precompiled modem INF alone", kF2File, 0, false, MODEM_INF},
        {"USB INFs alone", kF3File | kF4File, 0, false, MODEM_INF},
        {"VxD instance", kVxd, 0x01, false, INFS},
        {"VxD instance and modem INF", kVxd | kF1File, 0x11, false, INFS},
        {"VxD instance and its precompiled INF", kVxd | kF2File, 0x11, false, INFS},
        {"VxD instance and USB INF", kVxd | kF3File, 0x11, false, INFS},
        {"VxD instance and the system's INF copy", kVxd | kF4File, 0x11, false, INFS},
        {"VxD instance and every INF", kVxd | kAllInfs | kBystanders, 0x11, false, INFS},
        {"instance without DeviceKey", kNoDeviceKey, 0x02, false, NO_FILE},
        {"instance without DeviceKey, every INF", kNoDeviceKey | kAllInfs, 0x02, false, NO_FILE},
        {"instance without DeviceKey and a VxD instance", kNoDeviceKey | kVxd, 0x03, false,
         NO_FILE},
        {"instance without DeviceKey and a WDM instance", kNoDeviceKey | kWdm | kAllInfs, 0x03,
         true, NO_FILE},
        {"device not driven by VRKUSB", kOtherDevice, 0, false, MODEM_INF},
        {"device without Device value", kNoDevice, 0, false, MODEM_INF},
        {"device not driven by VRKUSB, USB INF", kOtherDevice | kF3File, 0, false, MODEM_INF},
        {"device not driven by VRKUSB, modem INF", kOtherDevice | kF1File, 0x11, false,
         MODEM_INF_THEN_INFS},
        {"WDM instance", kWdm, 0x01, true, INFS},
        {"WDM modem instance alone", kWdmModem, 0x01, true, INFS},
        {"WDM instance and the system's INF copy", kWdm | kF4File, 0x11, true, INFS},
        {"WDM and WDM modem instances, every INF", kWdm | kWdmModem | kAllInfs | kBystanders, 0x11,
         true, INFS},
        {"VxD and WDM instances", kVxd | kWdm, 0x01, true, INFS},
    };
    for (const Scenario& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        Seed(m, c.traces);
        Outcome o = Detect(m);
        EXPECT_EQ(c.verdict, o.verdict);
        EXPECT_EQ(c.wdm, o.wdm);
        EXPECT_EQ(Count(c.filesProbed), FileProbes(m).size());
    }
}

// Whatever the machine holds, detection keeps the promises of
// perf::CheckWin98Promises: each class key looked at once, every instance
// number probed once in each class that is there and in none that is not,
// the product's USB instance giving its DeviceKey in the same open, its
// device opened once, no key opened or value read twice, one key at a time.
// And it reads what the verdict rests on: the DriverDesc of each USB
// instance, the DeviceKey and the device's Device value of the product's,
// the MatchingDeviceId of each WDM and WDM modem instance.
TEST(DetectOnWin9x, EachInstanceNumberProbedOnceInEachClassThatIsThere)
{
    const struct {
        const char* name;
        unsigned traces;
        std::vector<std::string> reads; // values that must be asked for, "key [name]"
    } cases[] = {
        {"VxD instance",
         kVxd,
         {Instance(kUsbClass, 2) + " [DriverDesc]", Instance(kUsbClass, 2) + " [DeviceKey]",
          dt::kUsbDevice + dt::kDeviceKey + " [Device]"}},
        {"VxD and WDM instances among bystanders",
         kVxd | kWdm | kBystanders,
         {Instance(kUsbClass, 0) + " [DriverDesc]", Instance(kUsbClass, 1) + " [DriverDesc]",
          Instance(kUsbClass, 2) + " [DeviceKey]", dt::kUsbDevice + dt::kDeviceKey + " [Device]",
          Instance(kWdmClass, 0) + " [MatchingDeviceId]",
          Instance(kWdmClass, 1) + " [MatchingDeviceId]",
          Instance(kWdmModemClass, 0) + " [MatchingDeviceId]"}},
        // The device on VRKUSB (instance 2) decides: the devices of the later
        // instances are not read.
        {"every kind of USB instance and a WDM modem",
         kVxd | kNoDeviceKey | kOtherDevice | kNoDevice | kWdmModem,
         {Instance(kUsbClass, 4) + " [DeviceKey]", Instance(kUsbClass, 5) + " [DeviceKey]",
          dt::kUsbDevice + dt::kDeviceKey + " [Device]",
          Instance(kWdmModemClass, 7) + " [MatchingDeviceId]"}},
        {"every kind of USB instance but the one on VRKUSB",
         kNoDeviceKey | kOtherDevice | kNoDevice | kWdmModem,
         {Instance(kUsbClass, 4) + " [DeviceKey]", Instance(kUsbClass, 5) + " [DeviceKey]",
          dt::kUsbDevice + "5&1A2B3C4D&0&5 [Device]", dt::kUsbDevice + "5&1A2B3C4D&0&6 [Device]",
          Instance(kWdmModemClass, 7) + " [MatchingDeviceId]"}},
        {"nothing", 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        Seed(m, c.traces);
        Detect(m);
        std::vector<std::string> broken;
        perf::CheckWin98Promises(m, &broken);
        EXPECT_EQ(std::vector<std::string>(), broken);
        std::set<std::string> read;
        for (const sim::Op& op : m.ops)
            if (op.call == "RegQueryValue")
                read.insert(op.path + " [" + op.name + "]");
        for (const std::string& r : c.reads)
            EXPECT_EQ(1u, read.count(r)) << r << " not asked for";
    }
}

TEST(DetectOnWin9x, FilesInOrderAfterTheRegistry)
{
    // The INF files in the order the verdict looks at them, each answering
    // as it is on the machine.
    auto infs = [](unsigned traces) {
        std::vector<std::string> looks = {"GetWindowsDirectory -> 10"};
        const unsigned seeded[] = {kF3File, kF4File, kF1File, kF2File};
        for (size_t i = 0; i < rows::kWin9xInfFiles.size(); ++i)
            looks.push_back("GetFileAttributes " + rows::kWin9xInfFiles[i] +
                            (i < 4 && (traces & seeded[i]) ? " -> 0" : " -> 2"));
        return looks;
    };
    auto join = [](std::vector<std::string> a, const std::vector<std::string>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const std::vector<std::string> modemInf = {"GetWindowsDirectory -> 10",
                                               std::string("GetFileAttributes ") + kF1 + " -> 0"};
    struct {
        const char* name;
        unsigned traces;
        std::vector<std::string> calls;
    } cases[] = {
        // The Windows directory is asked again before the INFs are looked at.
        {"modem INF alone", kF1File, join(modemInf, infs(kF1File))},
        {"VxD instance, every INF", kVxd | kAllInfs, infs(kAllInfs)},
        {"nothing",
         0,
         {"GetWindowsDirectory -> 10", std::string("GetFileAttributes ") + kF1 + " -> 2"}},
        {"instance without DeviceKey", kNoDeviceKey | kAllInfs, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        Seed(m, c.traces);
        Detect(m);
        // The verdict's part of the record: the plan's part reads the modem
        // class and looks at the product's rows afterwards.
        const size_t end = perf::VerdictEnd(m.ops);
        std::vector<std::string> calls;
        for (size_t i = 0; i < end; ++i)
            if (m.ops[i].call == "GetWindowsDirectory" || m.ops[i].call == "GetFileAttributes")
                calls.push_back(m.ops[i].Render());
        EXPECT_EQ(c.calls, calls);
        size_t lastRegistry = 0, firstFile = end;
        for (size_t i = 0; i < end; ++i) {
            if (m.ops[i].call.compare(0, 3, "Reg") == 0)
                lastRegistry = i;
            else if (firstFile == end)
                firstFile = i;
        }
        EXPECT_LT(lastRegistry, firstFile) << "every registry probe comes before any file";
    }
}

TEST(DetectOnWin9x, ScansInstanceNumbersZeroTo255)
{
    // Found at 0200 with 0000 to 0199 missing.
    sim::Machine distant;
    distant.SetString(Instance(kWdmClass, 200), "MatchingDeviceId", dt::kHardwareId);
    Outcome o = Detect(distant);
    EXPECT_EQ(0x01, o.verdict);
    EXPECT_TRUE(o.wdm);

    // 0256 and on, and numbers without their leading zeros, are never looked at.
    sim::Machine beyond;
    AddUsbInstance(beyond, 256, dt::kDeviceKey, "VRKUSB");
    beyond.SetString(Instance(kWdmClass, 256), "MatchingDeviceId", dt::kHardwareId);
    beyond.SetString(Instance(kWdmModemClass, 999), "MatchingDeviceId", dt::kHardwareId);
    beyond.SetString(std::string(kWdmClass) + "5", "MatchingDeviceId", dt::kHardwareId);
    beyond.SetString(std::string(kWdmModemClass) + "17", "MatchingDeviceId", dt::kHardwareId);
    o = Detect(beyond);
    EXPECT_EQ(0, o.verdict);
    EXPECT_FALSE(o.wdm);
    for (const sim::Op& op : beyond.ops) {
        if (op.call != "RegOpenKey")
            continue;
        EXPECT_EQ(std::string::npos, op.path.find("\\0256")) << op.Render();
        EXPECT_EQ(std::string::npos, op.path.find("\\5")) << op.Render();
    }
    size_t instanceOpens = 0;
    for (const sim::Op& op : beyond.ops)
        instanceOpens += op.call == "RegOpenKey" &&
                         op.path.find("System\\CurrentControlSet\\Services\\Class\\") == 0;
    EXPECT_EQ(0u, instanceOpens) << "no instance of the scan is listed";
}

// The instances are the listed names the numbered scan would print: exactly
// four decimal digits, 0000 to 0255. Names beside them that bear the
// product's texts ("0256", "00003", "00071", "3", "000A") are not opened, nor
// the number their first four digits would give ("00071" is no 0007); a
// class holding more sub-keys than the 256 numbers, or one that cannot be
// counted, is probed number by number, as the scan always was.
TEST(DetectOnWin9x, OpensOnlyTheListedNamesThatAreInstanceNumbers)
{
    const std::vector<std::string> others = {"0256", "00003", "00071", "3", "000A"};
    enum Shape { kAsListed, kCrowded, kUncounted };
    for (const char* cls : {kUsbClass, kWdmClass, kWdmModemClass})
        for (Shape shape : {kAsListed, kCrowded, kUncounted}) {
            SCOPED_TRACE(std::string(cls) + " shape " + std::to_string(shape));
            sim::Machine m;
            auto seed = [&](const std::string& key) {
                if (std::string(cls) == kUsbClass) {
                    m.SetString(key, "DriverDesc", dt::kProductDesc);
                    m.SetString(key, "DeviceKey", dt::kDeviceKey);
                } else {
                    m.SetString(key, "MatchingDeviceId", dt::kHardwareId);
                }
            };
            m.SetString(dt::kUsbDevice + dt::kDeviceKey, "Device", "VRKUSB");
            seed(Instance(cls, 0));
            seed(Instance(cls, 3));
            for (const std::string& name : others)
                seed(cls + name);
            const std::string classKey = std::string(cls).substr(0, std::string(cls).size() - 1);
            if (shape == kCrowded)
                for (int k = 0; k < 260; ++k)
                    m.AddKey(classKey + "\\x" + std::to_string(k));
            if (shape == kUncounted)
                m.FailSubKeyCount(classKey);
            Outcome o = Detect(m);
            EXPECT_EQ(0x01, o.verdict);
            std::set<std::string> opened;
            for (const sim::Op& op : m.ops)
                if (op.call == "RegOpenKey" && op.path.compare(0, classKey.size(), classKey) == 0)
                    opened.insert(op.path);
            const std::set<std::string> listed = {Instance(cls, 0), Instance(cls, 3)};
            if (shape == kAsListed) {
                EXPECT_EQ(listed, opened);
            } else {
                EXPECT_EQ(256u, opened.size()) << "every number probed";
                for (const std::string& name : others)
                    EXPECT_EQ(0u, opened.count(cls + name)) << name;
            }
            if (shape == kUncounted)
                continue; // the promises know no class that cannot be counted
            std::vector<std::string> broken;
            perf::CheckWin98Promises(m, &broken);
            EXPECT_EQ(std::vector<std::string>(), broken);
        }
}

// A device class whose key is not there has no instance to find: none of its
// numbers is probed, and the verdict is the one the probes would give; one
// that is there has its listed instances opened alone.
TEST(DetectOnWin9x, AClassWhoseKeyIsMissingIsNotProbed)
{
    for (unsigned traces : {unsigned(kVxd), kVxd | kWdm}) {
        sim::Machine m;
        Seed(m, traces);
        const bool wdmClassThere = m.KeyExists("System\\CurrentControlSet\\Services\\Class\\Wdm");
        Outcome o = Detect(m);
        EXPECT_EQ(0x01, o.verdict) << traces;
        EXPECT_EQ((traces & kWdm) != 0, o.wdm) << traces;
        EXPECT_EQ((traces & kWdm) != 0, wdmClassThere) << "the machine as seeded";
        size_t wdmProbes = 0, wdmModemProbes = 0;
        for (const sim::Op& op : m.ops) {
            wdmProbes +=
                op.call == "RegOpenKey" && op.path.find("\\Class\\Wdm\\") != std::string::npos;
            wdmModemProbes +=
                op.call == "RegOpenKey" && op.path.find("\\Class\\WDMMODEM\\") != std::string::npos;
        }
        EXPECT_EQ(listing::InstancesToOpen(m, kWdmClass).size(), wdmProbes) << traces;
        EXPECT_EQ(0u, wdmModemProbes) << "no WDM modem class on this machine";
    }
}

// Values come back as exactly the bytes stored: a short binary value cannot
// borrow the rest of its text from the value probed before it.
TEST(DetectOnWin9x, ValueIsOnlyItsOwnBytes)
{
    struct {
        const char* name;
        void (*seed)(sim::Machine&);
        DetectionVerdict verdict;
    } cases[] = {
        {"3-byte binary hardware ids only",
         [](sim::Machine& m) {
             m.SetString(Instance(kUsbClass, 0), "DriverDesc", dt::kHardwareId);
             m.SetValue(Instance(kWdmClass, 0), "MatchingDeviceId", REG_BINARY, "USB");
             m.SetValue(Instance(kWdmModemClass, 0), "MatchingDeviceId", REG_BINARY, "USB\\");
         },
         0},
        // The type is not looked at: 26 bytes of the name are the name.
        {"binary DriverDesc without zero",
         [](sim::Machine& m) {
             m.SetValue(Instance(kUsbClass, 8), "DriverDesc", REG_BINARY, dt::kProductDesc);
             m.SetString(Instance(kUsbClass, 8), "DeviceKey", dt::kDeviceKey);
             m.SetValue(dt::kUsbDevice + std::string(dt::kDeviceKey), "Device", REG_BINARY,
                        "VRKUSB");
         },
         0x01},
        // 260 bytes without a zero do not end inside the buffer: absent, not
        // an instance without DeviceKey.
        {"DriverDesc of 260 bytes, no zero",
         [](sim::Machine& m) {
             m.SetValue(Instance(kUsbClass, 8), "DriverDesc", REG_BINARY,
                        dt::kProductDesc + std::string(234, ' '));
         },
         0},
        {"DriverDesc string of 260 bytes, no zero",
         [](sim::Machine& m) {
             m.SetString(Instance(kUsbClass, 8), "DriverDesc",
                         dt::kProductDesc + std::string(234, ' '), false);
         },
         0},
        {"DriverDesc of 260 bytes with its zero",
         [](sim::Machine& m) {
             m.SetString(Instance(kUsbClass, 8), "DriverDesc",
                         dt::kProductDesc + std::string(233, ' '));
         },
         0x02},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        c.seed(m);
        EXPECT_EQ(c.verdict, Detect(m).verdict);
    }
}

// A path that does not fit its 260 bytes names nothing: no key or file is
// probed under a truncated path.
TEST(DetectOnWin9x, PathThatDoesNotFitIsAbsent)
{
    // K5 is 27 characters before the DeviceKey: 250 more do not fit, and the
    // key a truncated path would name holds a matching Device.
    const std::string longKey(250, 'D');
    const std::string truncated = (dt::kUsbDevice + longKey).substr(0, 259);
    sim::Machine m;
    AddUsbInstance(m, 2, longKey, "VRKUSB");
    m.SetString(truncated, "Device", "VRKUSB");
    EXPECT_EQ(0, Detect(m).verdict);
    for (const sim::Op& op : m.ops)
        EXPECT_NE(0u, op.path.find(dt::kUsbDevice)) << op.Render();

    // The longest DeviceKey that fits is followed.
    sim::Machine fits;
    AddUsbInstance(fits, 2, std::string(232, 'D'), "VRKUSB");
    EXPECT_EQ(0x01, Detect(fits).verdict);
}

TEST(DetectOnWin9x, WindowsDirectoryThatLeavesNoRoomIsAbsent)
{
    // 235 characters: the INFs in \inf fit (252 characters), the one in
    // \inf\other (264) does not, and a file at its truncated path is not it.
    const std::string windows = "C:\\" + std::string(232, 'W');
    sim::Machine m;
    m.windowsDir = windows;
    Seed(m, kVxd);
    m.AddFile((windows + "\\inf\\other\\vorlekvrkhpusb.inf").substr(0, 259));
    Outcome o = Detect(m);
    EXPECT_EQ(0x01, o.verdict);
    std::vector<std::string> fitting;
    for (const std::string& f : rows::kWin9xInfFiles)
        if (rows::Below(windows, f.c_str()).size() < 260)
            fitting.push_back("GetFileAttributes " + rows::Below(windows, f.c_str()) + " -> 2");
    ASSERT_EQ(rows::kWin9xInfFiles.size() - 1, fitting.size()) << "one does not fit";
    EXPECT_EQ(fitting, FileProbes(m));

    // A directory the host cannot give, or one too long for its buffer.
    for (int variant = 0; variant < 2; ++variant) {
        SCOPED_TRACE(variant == 0 ? "no directory" : "directory of 260 characters");
        sim::Machine none;
        if (variant == 0)
            none.windowsDirFails = true;
        else
            none.windowsDir = "C:\\" + std::string(257, 'W');
        Seed(none, kVxd | kAllInfs);
        EXPECT_EQ(0x01, Detect(none).verdict);
        EXPECT_TRUE(FileProbes(none).empty());

        sim::Machine onlyInf;
        onlyInf.windowsDirFails = none.windowsDirFails;
        onlyInf.windowsDir = none.windowsDir;
        Seed(onlyInf, kAllInfs);
        EXPECT_EQ(0, Detect(onlyInf).verdict);
        EXPECT_TRUE(FileProbes(onlyInf).empty());
    }
}

// The cases that the Wine test runs with the Win32 host: the simulated
// machine must give the same outcome.
TEST(DetectOnWin9x, IntegrationCasesOnTheSimulatedMachine)
{
    for (const itest::Case& c : itest::Windows98Cases()) {
        SCOPED_TRACE(c.name);
        sim::Machine m;
        m.windowsDir = "C:\\windows";
        itest::SimSeeder seeder(m);
        itest::ExpectOutcome(c, seeder, false);
        EXPECT_TRUE(m.Writes().empty());
    }
}

} // namespace
