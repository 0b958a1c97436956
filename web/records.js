// records.js — the teacher's record in the browser. Every page load is a
// session with a folder of its own under /records, kept in the browser's
// IndexedDB: the program's output.log and error.log (in /relocan, where the
// data are preloaded) are links into it. Whatever the program writes there
// is written back to IndexedDB at once, as the desktop flushes its logs, and
// earlier sessions stay for the page to offer for download.
var records = (Module.records = {
  root: '/records',
  session: '',   // this page's folder
  saving: false, // a write-back is in flight
  again: false,  // and another is wanted after it
  saved: false,  // IndexedDB holds everything written so far
  problem: '',   // why the record cannot be kept, if it cannot
  onchange: null, // the page's hook: a file or the list changed
});

function recordsChanged() {
  if (records.onchange) records.onchange();
}

// One write-back at a time; writes meanwhile ask for one more after it.
function recordsPersist() {
  records.saved = false;
  if (records.saving) {
    records.again = true;
    return;
  }
  records.saving = true;
  FS.syncfs(false, function (err) {
    records.saving = false;
    if (err) records.problem = 'The browser did not keep the record: ' + err;
    if (records.again) {
      records.again = false;
      recordsPersist();
      return;
    }
    records.saved = !err;
    recordsChanged();
  });
}

function recordsList(dir) {
  return FS.readdir(dir).filter(function (n) {
    return n !== '.' && n !== '..';
  });
}

// Newest first: [{name, current, files: [{name, size}]}].
records.sessions = function () {
  return recordsList(records.root).sort().reverse().map(function (name) {
    var dir = records.root + '/' + name;
    return {
      name: name,
      current: name === records.session,
      files: recordsList(dir).sort().map(function (f) {
        return {name: f, size: FS.stat(dir + '/' + f).size};
      }),
    };
  });
};

records.read = function (session, file) {
  return FS.readFile(records.root + '/' + session + '/' + file);
};

// A session that never got to write anything is not worth keeping.
function recordsDropEmpty() {
  records.sessions().forEach(function (s) {
    if (s.files.some(function (f) { return f.size > 0; })) return;
    var dir = records.root + '/' + s.name;
    s.files.forEach(function (f) { FS.unlink(dir + '/' + f.name); });
    FS.rmdir(dir);
  });
}

// Named by the time it began, in the browser's own time zone.
function recordsOpenSession() {
  var t = new Date();
  var two = function (n) { return (n < 10 ? '0' : '') + n; };
  var base = t.getFullYear() + '-' + two(t.getMonth() + 1) + '-' + two(t.getDate()) + ' ' +
             two(t.getHours()) + '.' + two(t.getMinutes()) + '.' + two(t.getSeconds());
  var name = base;
  for (var n = 2; FS.analyzePath(records.root + '/' + name).exists; n++) name = base + ' (' + n + ')';
  FS.mkdir(records.root + '/' + name);
  records.session = name;
  ['output.log', 'error.log'].forEach(function (log) {
    var file = records.root + '/' + name + '/' + log;
    FS.writeFile(file, '');
    FS.symlink(file, '/relocan/' + log);
  });
}

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdirTree('/relocan');
  FS.chdir('/relocan');
  FS.mkdir(records.root);
  FS.mount(IDBFS, {}, records.root);
  var write = FS.write;
  FS.write = function (stream) {
    var n = write.apply(FS, arguments);
    if (stream.path && stream.path.indexOf(records.root + '/') === 0) recordsPersist();
    return n;
  };
  addRunDependency('records');
  FS.syncfs(true, function (err) {
    // Without storage the program still runs; the page says what is lost.
    if (err) records.problem = 'The browser keeps no record here: ' + err;
    recordsDropEmpty();
    recordsOpenSession();
    recordsPersist();
    removeRunDependency('records');
  });
});
