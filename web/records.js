// records.js — the teacher's record in the browser. Every page load is a
// session with a folder of its own, /records/NAME, kept in an IndexedDB
// database of its own, so that pages open side by side never write over
// each other's. The program's output.log, error.log and journal.csv (in
// /relocan, where the data are preloaded) are links into the folder;
// whatever the program writes there is written back to IndexedDB at once,
// as the desktop flushes its logs. Screen captures (apprtn00.gif ...) are
// copied into the folder each time the program closes one or gives a
// finished one its name (it is written under a temporary name first), and
// leave it again when the program removes a capture that failed. Earlier
// sessions are read in at the start, for the page to offer every file of
// every session for download.
var records = (Module.records = {
  root: '/records',
  session: '',    // this page's folder
  mount: null,    // and its file system
  saving: false,  // a write-back is in flight
  again: false,   // and another is wanted after it
  saved: false,   // IndexedDB holds everything written so far
  problem: '',    // why the record cannot be kept, if it cannot
  onchange: null, // the page's hook: a file or the list changed
});

// One write-back at a time; writes meanwhile ask for one more after it.
function recordsPersist() {
  records.saved = false;
  if (records.saving) {
    records.again = true;
    return;
  }
  records.saving = true;
  IDBFS.syncfs(records.mount, false, function (err) {
    records.saving = false;
    if (err) records.problem = 'The browser did not keep the record: ' + err;
    if (records.again) {
      records.again = false;
      recordsPersist();
      return;
    }
    records.saved = !err;
    if (records.onchange) records.onchange();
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

// The session's folder with its database (named by the folder) read in.
function recordsMount(name, done) {
  var dir = records.root + '/' + name;
  FS.mkdir(dir);
  FS.mount(IDBFS, {}, dir);
  var mount = FS.lookupPath(dir).node.mount;
  IDBFS.syncfs(mount, true, function (err) {
    done(err, mount);
  });
}

// An earlier session that never got to write anything is not worth keeping.
function recordsDropIfEmpty(name) {
  var dir = records.root + '/' + name;
  var files = recordsList(dir);
  if (files.some(function (f) { return FS.stat(dir + '/' + f).size > 0; })) return;
  FS.unmount(dir);
  FS.rmdir(dir);
  indexedDB.deleteDatabase(dir);
}

// Named by the time it began, in the browser's own time zone.
function recordsNewName() {
  var t = new Date();
  var two = function (n) { return (n < 10 ? '0' : '') + n; };
  var base = t.getFullYear() + '-' + two(t.getMonth() + 1) + '-' + two(t.getDate()) + ' ' +
             two(t.getHours()) + '.' + two(t.getMinutes()) + '.' + two(t.getSeconds());
  var name = base;
  for (var n = 2; FS.analyzePath(records.root + '/' + name).exists; n++) name = base + ' (' + n + ')';
  return name;
}

function recordsOpenSession(done) {
  var name = recordsNewName();
  recordsMount(name, function (err, mount) {
    if (err) records.problem = 'The browser keeps no record here: ' + err;
    records.session = name;
    records.mount = mount;
    ['output.log', 'error.log', 'journal.csv'].forEach(function (log) {
      var file = records.root + '/' + name + '/' + log;
      FS.writeFile(file, '');
      FS.symlink(file, '/relocan/' + log);
    });
    recordsPersist();
    done();
  });
}

// The names of the earlier sessions' databases; none where the browser
// cannot list its databases.
function recordsEarlier() {
  var prefix = records.root + '/';
  var all = indexedDB.databases ? indexedDB.databases() : Promise.resolve([]);
  return all.then(function (dbs) {
    return dbs.map(function (db) { return db.name; }).filter(function (n) {
      return n.indexOf(prefix) === 0;
    }).map(function (n) { return n.slice(prefix.length); });
  }, function () { return []; });
}

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdirTree('/relocan');
  FS.chdir('/relocan');
  FS.mkdir(records.root);
  var write = FS.write;
  FS.write = function (stream) {
    var n = write.apply(FS, arguments);
    if (records.mount && stream.path && stream.path.indexOf(records.mount.mountpoint + '/') === 0) {
      recordsPersist();
    }
    return n;
  };
  var capture = /^\/relocan\/apprtn[0-9][0-9]\.(bmp|gif|ps)$/;
  var kept = function (path) {
    return records.root + '/' + records.session + '/' + path.slice('/relocan/'.length);
  };
  var absolute = function (path) {
    return FS.cwd() === '/relocan' && path.indexOf('/') < 0 ? '/relocan/' + path : path;
  };
  var close = FS.close, copying = false;  // the copy itself opens and closes the capture
  var keep = function (path) {
    if (!records.mount || copying || !capture.test(path)) return;
    copying = true;
    try {
      FS.writeFile(kept(path), FS.readFile(path));
    } finally {
      copying = false;
    }
    recordsPersist();
  };
  FS.close = function (stream) {
    var path = stream.path;
    close.apply(FS, arguments);
    keep(path);
  };
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename.apply(FS, arguments);
    keep(absolute(to));
  };
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    unlink.apply(FS, arguments);
    var whole = absolute(path);
    if (records.mount && capture.test(whole) && FS.analyzePath(kept(whole)).exists) {
      unlink.call(FS, kept(whole));
      recordsPersist();
    }
  };
  addRunDependency('records');
  recordsEarlier().then(function (names) {
    var left = names.length;
    var next = function () {
      recordsOpenSession(function () { removeRunDependency('records'); });
    };
    if (!left) next();
    names.forEach(function (name) {
      recordsMount(name, function (err) {
        if (!err) recordsDropIfEmpty(name);
        if (--left === 0) next();
      });
    });
  });
});
