#pragma once

#include <sys/types.h>

// Every lock the program takes. Each is a flock or an open-file-description
// lock: it belongs to an open file, not to a thread or a process, and the
// kernel drops it with the file's last descriptor, so a copy that ends in
// any way (a kill too) keeps none. "3 s" is the copies' wait for one another
// (under the busy cursor where the user waits); after it the step is
// refused with a message saying that another copy is at work.
//
//  lock, on what                  taken by                          kind   waits
//  -----------------------------  --------------------------------  -----  -------------------
//  desktop: flock on              every copy as it starts, for the  excl.  no: a copy without
//  <runtime folder>/Kazetovna2000 whole run (core SingleInstance)          it is a second copy
//  -<uid>-<display>.lock                                                   and only warns
//  program folder: lock file      every copy as it starts           excl.  no
//  .Kazetovna2000.lock in the       (core FolderUse), through the
//  program folder                   clean-up of a copy alone
//                                 every copy for the rest of its    shr.   without limit, for
//                                   run, when it could not have it         a copy cleaning up
//                                   exclusively or after that
//                                 a copy clearing the open marks    excl.  no: it is then not
//                                   as it ends or resets its               alone
//                                   settings (RunAlone)
//  program folder: flock on the   every copy for its whole run      shr.   no
//  folder itself                  a copy holding the lock file      excl.  no: only asks
//                                   exclusively, for a moment              whether it is alone
//  ini: byte 0 of .<name>.lock    each change of a key, while the   excl.  3 s
//  beside Kazetovna2000.ini,        file is read, changed, replaced
//  QP4000.ini; its byte 1, the    a change on its way to byte 0,    excl.  3 s
//  next turn                        and while it waits for it
//  swap journal: Data/.puvodni-   a swap (core TableSwap), from     excl.  no (a new file)
//  XXXXXX/denik, made as            the draft until the swap is
//  denik.zapis                      over
//                                 its settling, at a start alone    excl.  no
//                                 its settling before a table it    excl.  3 s
//                                   names is opened or swapped
//  in use (kInUse, below) on a    every table that has it open      shr.   3 s
//  .dbf                           a transaction that joined it,     shr.   3 s
//                                   until the transaction ends
//                                 a swap, on each file it moves     excl.  no: a file open
//                                   aside, until the swap is over          elsewhere stays
//  writing (kWriting, below) on   a transaction, on each file it    excl.  3 s
//  a .dbf or .dbt                   writes, from its first write
//                                   until commit or rollback
//                                 a copy opening or reading again   shr.   3 s
//                                   a .dbf whose length and header
//                                   disagree, while it reads them
//                                   once more
//  rollback journal: .zurnal-     its writer (a transaction), from  excl.  no (a new file)
//  XXXXXX beside the tables,        the draft until commit or
//  made as .zurnal-XXXXXX.novy      rollback
//                                 its settling, at a start alone    excl.  no
//                                 its settling before a table it    excl.  3 s
//                                   names is opened or first
//                                   written, or swapped
//  print: a print's hidden        the print, from the file's        excl.  no: a refused
//  .<name>.tisk-XXXXXX beside       making until it is renamed in          file is left for
//  the file printed to              or removed                             another name
//                                 the next print into the folder,   shr.   no: a file held
//                                   to remove those left by killed         stays
//                                   prints
//
// The registry of open catalogues only asks whether another copy holds a
// catalogue's in-use byte (F_OFD_GETLK), and takes nothing.
//
// The order they nest in, outermost first. A copy that holds one of them
// waits, with the exceptions below, only for locks later in this order, so
// that no two copies each hold what the other waits for. Every wait for
// another copy ends after 3 s at the latest, so even a cycle would end in
// a refused step, never in copies waiting for ever.
// - A transaction's own journal is held while it takes further files; a
//   copy waits for it only to settle it for a file it names, and the
//   transaction, which holds that file's locks, then waits for nothing
//   that copy holds.
// - A loan card's save and its deletion, holding the writing locks of the
//   loan table and the catalogue's table (4), open the address books: they
//   take their in-use locks shared (2), settle the rollback journals and
//   the swaps naming them and, where a book's length and header disagree,
//   wait for its writing lock, shared. None of these waits is for a copy
//   that waits for this one: an address book's in-use lock is held
//   exclusively only by a swap, which refuses at once a file open
//   elsewhere (the loan table, which the card holds in use) and so waits
//   for no journal of the card's change; and only a loan card's change
//   writes an address book, after the loan table, so a copy holding a
//   book's writing lock or a live journal naming it holds the loan
//   table's writing lock too, which the waiting copy holds.
//  1. the desktop's, then the program folder's (its lock file, then the
//     folder's flock); a start alone then settles the rollback journals,
//     then the swap journals, then writes the ini;
//  2. in use, shared, for as long as a table is open;
//  3. a swap: in use, exclusively, on every file it moves aside; then the
//     rollback journals naming those tables, settled; then its journal;
//     then the ini, its last step;
//  4. a transaction: for each file, in the order the change first writes
//     it, in use (shared), writing, and the rollback journals naming the
//     file, settled; its own journal from its first write on. A change over
//     several tables takes them in one order: a loan card's save and its
//     deletion write the loan table (Pujcovna), then the catalogue's table
//     (VideoS, Video1 to Video3), then the address books (Adresar1,
//     Adresar2); a cassette's save writes its catalogue's table alone;
//  5. the ini's next turn, then its lock, under which nothing is waited
//     for;
//  6. a print's lock, which neither waits nor is waited for.
//
// The table's two locks below sit on single bytes far past any row. A lock
// needs no byte of the file, and these never hold one: other dBase
// programs, which lock their rows near the start, never meet them.
namespace dbase::tablelocks {

// Held shared by every copy while a table of it has the file open, and by
// a transaction that joined the file until it ends; held exclusively by a
// copy about to replace or remove the file, which may do so only while no
// other copy has it open.
inline constexpr off_t kInUse = off_t(1) << 40;
// Held exclusively while a copy changes the file's bytes: one writer at a
// time. A reader takes it shared only for a moment, to read a table's
// length and header once more where they disagreed (another copy's append
// or rollback half made, or damage); otherwise a copy that only reads the
// file may meet another copy's change half made.
inline constexpr off_t kWriting = kInUse + 1;

} // namespace dbase::tablelocks
