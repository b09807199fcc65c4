// The versions of gen_zemro. The descriptor's description and the dialog's
// caption name the plug-in's version, "0.2", which stays. The release has a
// version of its own, raised for every release whose bytes differ: it names
// the zip and the installer and fills the DLL's version record, the
// installer's and its uninstall entry. The scripts read it through
// zemro_version in scripts/common.sh, which looks for the three
// ZEMRO_RELEASE_ lines below as they stand.
#ifndef VERSION_H
#define VERSION_H

#define ZEMRO_VERSION_MAJOR 0
#define ZEMRO_VERSION_MINOR 2

#define ZEMRO_RELEASE_MAJOR 0
#define ZEMRO_RELEASE_MINOR 2
#define ZEMRO_RELEASE_PATCH 1

// "0.2" and "0.2.1": plain string literals, so the resource compiler can use
// them too.
#define ZEMRO_STRINGIZE_(x) #x
#define ZEMRO_STRINGIZE(x) ZEMRO_STRINGIZE_(x)
#define ZEMRO_VERSION_TEXT ZEMRO_STRINGIZE(ZEMRO_VERSION_MAJOR) "." ZEMRO_STRINGIZE(ZEMRO_VERSION_MINOR)
#define ZEMRO_RELEASE_TEXT                                                                                             \
    ZEMRO_STRINGIZE(ZEMRO_RELEASE_MAJOR) "." ZEMRO_STRINGIZE(ZEMRO_RELEASE_MINOR) "." ZEMRO_STRINGIZE(ZEMRO_RELEASE_PATCH)

#endif
