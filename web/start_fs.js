// start_fs.js — the runtime's file system as the page's start needs it: the
// same behaviour, without the work the start would otherwise spend in it
// before the first picture (a JS library, run when the program is linked;
// it changes the runtime's FS functions before they are written out).
//   - Its error type is made without an Error object: making one records a
//     stack trace, which a browser with its developer tools attached turns
//     into a new parse of the whole script (2 ms of each start).
//   - Whether a name can be made in a folder of the in-memory file system is
//     answered by looking, not by a lookup thrown and caught; the start makes
//     some fifty files and folders.
(function () {
  var fs = LibraryManager.library.$FS;
  if (!fs || !fs.ensureErrnoError || !fs.mayCreate) return;  // another runtime: as it is

  fs.ensureErrnoError = function () {
    if (FS.ErrnoError) return;
    FS.ErrnoError = /** @this{Object} */ function ErrnoError(errno, node) {
      this.node = node;
      this.setErrno = /** @this{Object} */ function (errno) {
        this.errno = errno;
      };
      this.setErrno(errno);
      this.message = 'FS error';
    };
    FS.ErrnoError.prototype = Object.create(Error.prototype);
    FS.ErrnoError.prototype.constructor = FS.ErrnoError;
    FS.ErrnoError.prototype.name = 'ErrnoError';
    // Reused where they come often, as the runtime does.
    [{{{ cDefine('ENOENT') }}}].forEach(function (code) {
      FS.genericErrors[code] = new FS.ErrnoError(code);
      FS.genericErrors[code].stack = '<generic error, no stack>';
    });
  };

  var mayCreate = fs.mayCreate;
  fs.mayCreate = function (dir, name) {
    // Every node of the in-memory file system is in the name table, so one
    // that is not there does not exist.
    if (dir.mount && dir.mount.type === MEMFS && !FS.mayLookup(dir)) {
      for (var node = FS.nameTable[FS.hashName(dir.id, name)]; node; node = node.name_next) {
        if (node.parent.id === dir.id && node.name === name) return {{{ cDefine('EEXIST') }}};
      }
      return FS.nodePermissions(dir, 'wx');
    }
    return FS.mayCreateThrowing(dir, name);
  };
  fs.mayCreateThrowing = mayCreate;
})();
