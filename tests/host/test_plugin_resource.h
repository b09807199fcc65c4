// Resource identifiers of the host's test plug-in.
#ifndef TEST_PLUGIN_RESOURCE_H
#define TEST_PLUGIN_RESOURCE_H

#define IDD_TEST_PLUGIN 101

#endif
