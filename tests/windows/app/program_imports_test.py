"""Every function the built program imports is one that Windows XP x64 (Server 2003 SP1's base)
exports: the loader refuses a program with a single import its DLLs lack, before WinMain and
with no box. Wine cannot show it, since its DLLs export everything whatever version they report.

The oracle is not the program: the MinGW-w64 headers declare each system function only from the
Windows version that Microsoft documents as its first, so a translation unit compiled for 5.2
(_WIN32_WINNT and WINVER 0x0502) that takes the address of every imported name fails on any
later one. OpenGL and GLU are held against the OpenGL 1.1 and GLU headers (all that opengl32.dll
and glu32.dll export on every Windows), msvcrt.dll, whose headers carry no version guards,
against the list below. No loader is run. Needs no display and no Wine."""

import os
import struct
import subprocess
import tempfile
import unittest

DEMO_EXE = os.environ.get("VANTOREL_DEMO_EXE", "")
# The cross C compiler with its target options, "|" between the words.
C_COMPILER = [item for item in os.environ.get("VANTOREL_C_COMPILER", "").split("|") if item]

# The DLLs a program for XP x64 may name, each with the headers that declare what it exports.
WINDOWS_HEADERS = ["windows.h", "objbase.h", "olectl.h"]
DLL_HEADERS = {
    "kernel32.dll": WINDOWS_HEADERS,
    "user32.dll": WINDOWS_HEADERS,
    "gdi32.dll": WINDOWS_HEADERS,
    "ole32.dll": WINDOWS_HEADERS,
    "oleaut32.dll": WINDOWS_HEADERS,
    "opengl32.dll": ["windows.h", "GL/gl.h"],
    "glu32.dll": ["windows.h", "GL/glu.h"],
    "msvcrt.dll": [],
}
# msvcrt.dll has no version guards in the runtime's headers (they declare msvcr80's functions as
# readily), so it is held against this list instead: the C library of ISO C 1990 and its 1995
# amendment (wide characters), in msvcrt.dll since Windows NT 4, and the Microsoft names it has
# had since Windows 2000; ___lc_codepage_func, _fstat64 and _vscprintf came with XP's (Server
# 2003 SP1's is newer still). MinGW-w64 12 and GCC 14 (Debian 13) add _ismbblead and _vscprintf.
C90_LIBRARY = set("""
    abort abs asctime atexit atof atoi atol bsearch calloc clearerr clock ctime difftime div exit
    fclose feof ferror fflush fgetc fgetpos fgets fopen fprintf fputc fputs fread free freopen
    fscanf fseek fsetpos ftell fwrite getc getchar getenv gets gmtime isalnum isalpha iscntrl
    isdigit isgraph islower isprint ispunct isspace isupper isxdigit labs ldiv localeconv
    localtime longjmp malloc mblen mbstowcs mbtowc memchr memcmp memcpy memmove memset mktime
    perror printf putc putchar puts qsort raise rand realloc remove rename rewind scanf setbuf
    setlocale setvbuf signal sprintf srand sscanf strcat strchr strcmp strcoll strcpy strcspn
    strerror strftime strlen strncat strncmp strncpy strpbrk strrchr strspn strstr strtod strtok
    strtol strtoul strxfrm system time tmpfile tmpnam tolower toupper ungetc vfprintf vprintf
    vsprintf wcstombs wctomb
    acos asin atan atan2 ceil cos cosh exp fabs floor fmod frexp ldexp log log10 modf pow sin sinh
    sqrt tan tanh
    btowc fgetwc fgetws fputwc fputws fwide fwprintf fwscanf getwc getwchar iswalnum iswalpha
    iswcntrl iswctype iswdigit iswgraph iswlower iswprint iswpunct iswspace iswupper iswxdigit
    mbrlen mbrtowc mbsinit mbsrtowcs putwc putwchar swprintf swscanf towctrans towlower towupper
    ungetwc vfwprintf vswprintf vwprintf wcrtomb wcscat wcschr wcscmp wcscoll wcscpy wcscspn
    wcsftime wcslen wcsncat wcsncmp wcsncpy wcspbrk wcsrchr wcsrtombs wcsspn wcsstr wcstod wcstok
    wcstol wcstoul wcsxfrm wctob wctrans wctype wmemchr wmemcmp wmemcpy wmemmove wmemset
    wprintf wscanf
""".split())
MICROSOFT_NAMES = set("""
    _beginthreadex _endthreadex _cexit _c_exit _exit _onexit _errno _setjmp _strdup _stricmp
    _strnicmp _ultoa _itoa _ltoa _wfopen _fdopen _fileno _open _close _read _write _lseek
    _lseeki64 _isatty _setmode _get_osfhandle _open_osfhandle _fstat64 _stat64 _wstat64
    _getpid _snprintf _vsnprintf _snwprintf _vsnwprintf _vscprintf _ismbblead
    __getmainargs __wgetmainargs __set_app_type __setusermatherr __initenv __winitenv _acmdln
    _wcmdln _commode _fmode _amsg_exit _initterm _lock _unlock __iob_func __C_specific_handler
    ___lc_codepage_func ___mb_cur_max_func
""".split())
MSVCRT_XP_X64 = C90_LIBRARY | MICROSOFT_NAMES
# For XP x64 and Server 2003 SP1: the headers' version guards follow these.
XP_X64_DEFINES = ["-D_WIN32_WINNT=0x0502", "-DWINVER=0x0502", "-DNTDDI_VERSION=0x05020100",
                  "-D__MSVCRT_VERSION__=0x0700"]


def imports(data):
    """{DLL name in lower case: [imported names]} from a PE32+ image's import directory; an
    import by ordinal is listed as "#N"."""
    header = struct.unpack_from("<I", data, 0x3C)[0]
    if data[header:header + 4] != b"PE\0\0":
        raise ValueError("not a PE image")
    count, optional_size = struct.unpack_from("<H", data, header + 6)[0], \
        struct.unpack_from("<H", data, header + 20)[0]
    optional = header + 24
    if struct.unpack_from("<H", data, optional)[0] != 0x20B:
        raise ValueError("not a PE32+ image")
    # The data directories follow the 112 bytes of PE32+'s optional header; the import table is
    # the second.
    import_rva = struct.unpack_from("<I", data, optional + 112 + 8)[0]
    sections = [struct.unpack_from("<IIII", data, optional + optional_size + 40 * i + 8)
                for i in range(count)]

    def offset(rva):
        for size, address, raw_size, raw in sections:
            if address <= rva < address + max(size, raw_size):
                return raw + rva - address
        raise ValueError("address %#x outside every section" % rva)

    def text(rva):
        start = offset(rva)
        return data[start:data.index(b"\0", start)].decode("ascii")

    result = {}
    descriptor = offset(import_rva)
    while True:
        lookup, _, _, name, first = struct.unpack_from("<IIIII", data, descriptor)
        if name == 0:
            return result
        names = result.setdefault(text(name).lower(), [])
        thunk = offset(lookup or first)
        while True:
            entry = struct.unpack_from("<Q", data, thunk)[0]
            if entry == 0:
                break
            names.append("#%d" % (entry & 0xFFFF) if entry >> 63 else text((entry & 0x7FFFFFFF) + 2))
            thunk += 8
        descriptor += 20


def unknown_dlls(imported):
    return sorted(set(imported) - set(DLL_HEADERS))


def declaration_unit(imported):
    """A C translation unit that takes the address of every imported name its DLL's headers must
    declare, one name a line, and msvcrt.dll's names, which the list above must hold."""
    headers, lines, listed = [], [], []
    for dll, names in sorted(imported.items()):
        for header in DLL_HEADERS.get(dll, []):
            if header not in headers:
                headers.append(header)
        for name in names:
            if dll == "msvcrt.dll":
                listed.append(name)
            else:
                lines.append("    (void)&%s; /* %s */" % (name, dll))
    unit = "".join("#include <%s>\n" % h for h in headers)
    unit += "void vantorel_every_import(void);\nvoid vantorel_every_import(void) {\n"
    return unit + "\n".join(lines) + "\n}\n", listed


def compile_errors(unit):
    """What the compiler says against the unit for XP x64, or "" when it compiles."""
    with tempfile.TemporaryDirectory() as folder:
        source = os.path.join(folder, "imports.c")
        with open(source, "w") as f:
            f.write(unit)
        result = subprocess.run(C_COMPILER + XP_X64_DEFINES + ["-fsyntax-only", "-x", "c", source],
                                stdout=subprocess.PIPE, stderr=subprocess.STDOUT, text=True,
                                timeout=300, check=False)
    return "" if result.returncode == 0 else result.stdout


class ProgramImports(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        with open(DEMO_EXE, "rb") as f:
            cls.imported = imports(f.read())

    def test_the_program_names_only_dlls_that_xp_x64_has(self):
        self.assertIn("kernel32.dll", self.imported)
        self.assertEqual(unknown_dlls(self.imported), [])
        for names in self.imported.values():
            self.assertFalse([n for n in names if n.startswith("#")], "an import by ordinal")

    def test_every_import_is_declared_for_xp_x64(self):
        unit, runtime = declaration_unit(self.imported)
        self.assertIn("malloc", runtime)
        self.assertEqual(sorted(set(runtime) - MSVCRT_XP_X64), [],
                         "msvcrt.dll imports missing on Windows XP x64")
        errors = compile_errors(unit)
        self.assertEqual(errors, "", "imports missing on Windows XP x64:\n" + errors)

    def test_the_oracle_refuses_what_xp_x64_lacks(self):
        # The same headers with the same definitions tell Vista's and 7's functions apart: else
        # the test above would pass whatever the program imported.
        cases = [
            ("kernel32.dll", "GetTickCount64"),  # Vista
            ("kernel32.dll", "InitializeConditionVariable"),  # Vista
            ("user32.dll", "SetProcessDPIAware"),  # Vista
            ("user32.dll", "GetDpiForWindow"),  # 10
            ("opengl32.dll", "glActiveTexture"),  # OpenGL 1.3, never exported
        ]
        for dll, name in cases:
            with self.subTest(name):
                unit, _ = declaration_unit({dll: [name]})
                self.assertIn(name, compile_errors(unit))
        unit, _ = declaration_unit({"kernel32.dll": ["GetTickCount"], "user32.dll": ["MessageBoxA"],
                                    "opengl32.dll": ["glBindTexture"]})
        self.assertEqual(compile_errors(unit), "")
        self.assertEqual(unknown_dlls({"dwmapi.dll": ["DwmFlush"]}), ["dwmapi.dll"])
        self.assertNotIn("_wcsicmp_l", MSVCRT_XP_X64)  # msvcr80's


if __name__ == "__main__":
    unittest.main()
