// Resource identifiers of gen_zemro.dll, shared by the resource script and
// the code.
#ifndef RESOURCE_H
#define RESOURCE_H

#define IDD_SORT 101

#define IDC_PROGRESS 1007

#ifndef IDC_STATIC
#define IDC_STATIC (-1)
#endif

#endif
