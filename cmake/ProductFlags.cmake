# Build settings of the product's own code: size first, for the oldest PCs it
# meets (a USB-era Windows 95 PC may have a Pentium without CMOV), with the
# headers limited to what Windows 95 and NT 4.0 offer.
add_library(kr_product_flags INTERFACE)
target_compile_definitions(kr_product_flags INTERFACE WINVER=0x0400 _WIN32_WINNT=0x0400 STRICT)
target_compile_options(kr_product_flags INTERFACE
    # -Oz trades a little speed for size where -Os does not; the frame
    # pointer is a register more (-Oz keeps it on this target); and a
    # function called once is left a call: inlined into its caller, a long
    # one makes the caller's frame and register saves bigger than the call
    # it saves. Together they take some 800 bytes off the code.
    -Oz -fomit-frame-pointer -fno-inline-functions-called-once
    -march=i486 -mtune=generic
    # A warning stops the build: none is accepted into the product.
    -Wall -Wextra -Werror
    -fno-exceptions -fno-rtti -fno-threadsafe-statics -fno-use-cxa-atexit
    -fno-asynchronous-unwind-tables -fno-stack-protector -fno-ident
    # Functions in sections of their own, so the linker drops those never
    # called; data stays in .data/.bss, where zero-filled data takes no room.
    -ffunction-sections
    # Keep gcc from turning our own fill and copy loops back into calls to
    # memset and memcpy.
    -fno-tree-loop-distribute-patterns
    # Arrays aligned as the ABI asks and no further: gcc's default pads the
    # tables and buffers to 32 bytes for vector loads no i486 makes.
    -malign-data=abi
    # Optimised once more as a whole when the exe is linked (see below); the
    # objects keep ordinary code too, which the test executables link.
    -flto -ffat-lto-objects)

# Links a product executable: our own entry code, no C runtime, only the
# three system DLLs that every Windows 95 has, subsystem 4.0 so that Windows
# 95 and NT 4.0 start it, and no time stamp so that builds are reproducible.
function(kr_link_product_exe target)
    target_link_options(${target} PRIVATE
        -nostdlib -nostartfiles -s
        -Wl,--entry=_WinMainCRTStartup
        -Wl,--subsystem,windows:4.0
        -Wl,--major-os-version,4 -Wl,--minor-os-version,0
        -Wl,--gc-sections
        -Wl,--no-insert-timestamp
        -Wl,--build-id=none
        # Windows 95 to XP load an exe at its preferred base and ignore
        # relocations; dropping them keeps the program small.
        -Wl,--disable-dynamicbase -Wl,--disable-reloc-section
        # The whole program at once: code of one room inlined into another,
        # and what no path reaches dropped, for the oldest PCs' floppies.
        -flto -Oz -fomit-frame-pointer -fno-inline-functions-called-once -march=i486
        -mtune=generic -malign-data=abi)
    target_link_libraries(${target} PRIVATE kernel32 user32 advapi32 gcc)
endfunction()
