// The one version number of gen_zemro. The DLL's version record takes it from
// here; the scripts read it through zemro_version in scripts/common.sh, which
// looks for the two #define lines below as they stand, and release.sh names
// the files, the installer and its uninstall entry from that. The
// descriptor's description and the dialog's caption take it from here too.
#ifndef VERSION_H
#define VERSION_H

#define ZEMRO_VERSION_MAJOR 0
#define ZEMRO_VERSION_MINOR 2

// "0.2": plain string literals, so the resource compiler can use them too.
#define ZEMRO_STRINGIZE_(x) #x
#define ZEMRO_STRINGIZE(x) ZEMRO_STRINGIZE_(x)
#define ZEMRO_VERSION_TEXT ZEMRO_STRINGIZE(ZEMRO_VERSION_MAJOR) "." ZEMRO_STRINGIZE(ZEMRO_VERSION_MINOR)

#endif
