// The author's first name, shared by the descriptor's description and the
// dialog's texts; plain string literal so the resource compiler can use it.
#ifndef AUTHOR_H
#define AUTHOR_H

#define ZEMRO_AUTHOR "Martin"

#endif
