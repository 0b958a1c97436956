// records.js — the teacher's record in the browser. Every page load is a
// session; every file the program writes in its folder (/relocan: the logs,
// screen captures) is kept in the IndexedDB database "relocan-records"
// under the session's name, written back as soon as the program has written
// it, as the desktop flushes its logs, moved with it when the program
// renames it (a capture gets its name once complete) and removed again when
// the program removes it (a capture that failed).
//
// Names are claimed in one IndexedDB transaction: two tabs opened in the same
// second both ask for it, the database takes only one, and the other goes on
// to "NAME (2)". A page holds a Web Lock named by its session for as long as
// it is open; a session with nothing in it but the error log's banner (and
// a journal's start) is dropped at the next start once no page holds it.
// The program starts without waiting for the database: what it writes
// meanwhile is kept as soon as the name is claimed.
var records = (Module.records = {
  session: '',    // this page's session, once claimed
  saving: false,  // a write-back is in flight
  saved: false,   // IndexedDB holds everything written so far
  loaded: false,  // the earlier sessions have been read in
  problem: '',    // why the record cannot be kept, if it cannot
  onchange: null, // the page's hook: a file or the list changed
  earlier: {},    // name: {file: bytes} of every other session kept
});

var RECORDS_DB = 'relocan-records';
var RECORDS_DIR = '/relocan/';
var RECORDS_BANNER = 'Corvana Interface Handler Library Version 2.0.6\n';
var recordsDb = null;
var recordsDirty = {};   // file names written since the last write-back
var recordsLocal = [];   // names of the files the program made in its folder

function recordsChanged() {
  if (records.onchange) records.onchange();
}

function recordsFail(what, err) {
  records.problem = what + ': ' + (err && (err.message || err.name) || err);
  recordsChanged();
}

function recordsOpen() {
  return new Promise(function (resolve, reject) {
    var open = indexedDB.open(RECORDS_DB, 1);
    open.onupgradeneeded = function () {
      // sessions: {name}; files: {session, name, data} keyed by both names.
      open.result.createObjectStore('sessions', {keyPath: 'name'});
      open.result.createObjectStore('files', {keyPath: ['session', 'name']});
    };
    open.onsuccess = function () { resolve(open.result); };
    open.onerror = function () { reject(open.error); };
    open.onblocked = function () { reject(new Error('another page holds an older record')); };
  });
}

// A request's error reaches its transaction too, even where it was handled;
// only an abort fails the transaction.
function recordsDone(tx) {
  return new Promise(function (resolve, reject) {
    tx.oncomplete = resolve;
    tx.onabort = function () { reject(tx.error || new Error('the transaction was aborted')); };
  });
}

// Named by the time it began, in the browser's own time zone.
function recordsBaseName() {
  var t = new Date();
  var two = function (n) { return (n < 10 ? '0' : '') + n; };
  return t.getFullYear() + '-' + two(t.getMonth() + 1) + '-' + two(t.getDate()) + ' ' +
         two(t.getHours()) + '.' + two(t.getMinutes()) + '.' + two(t.getSeconds());
}

function recordsLockName(session) {
  return 'relocan session ' + session;
}

// Resolves with the function that lets go of the session's lock, or with
// null where another page holds it.
function recordsLock(session) {
  if (!navigator.locks) return Promise.resolve(function () {});
  return new Promise(function (resolve) {
    navigator.locks.request(recordsLockName(session), {ifAvailable: true}, function (lock) {
      if (!lock) {
        resolve(null);
        return;
      }
      return new Promise(function (release) { resolve(release); });
    });
  });
}

// Adds the session unless it is there; false where it is.
function recordsAdd(db, name) {
  var tx = db.transaction('sessions', 'readwrite');
  var add = tx.objectStore('sessions').add({name: name});
  var taken = false;
  add.onerror = function (e) {
    if (add.error.name !== 'ConstraintError') return;
    taken = true;
    e.preventDefault();
  };
  return recordsDone(tx).then(function () { return !taken; });
}

// The first of NAME, NAME (2), NAME (3) ... that no session has and no
// page holds: its lock is taken first and kept while the page is open, then
// the name is added in a transaction, which the database lets only one page
// do. So no two pages ever share a name, and no page drops one in use.
function recordsClaim(db) {
  var base = recordsBaseName();
  var attempt = function (n) {
    var name = n === 1 ? base : base + ' (' + n + ')';
    return recordsLock(name).then(function (release) {
      if (!release) return attempt(n + 1);
      return recordsAdd(db, name).then(function (added) {
        if (added) return name;
        release();
        return attempt(n + 1);
      });
    });
  };
  return attempt(1);
}

function recordsText(bytes) {
  return bytes ? new TextDecoder().decode(bytes) : '';
}

// A journal (journal.csv: its header, then one line per event, the fifth
// field the event) that holds nothing but the program's start.
function recordsOnlyStarted(text) {
  return text.split('\n').slice(1).every(function (line) {
    return line === '' || (line.indexOf('"') < 0 && line.split(',')[4] === 'start');
  });
}

// Nothing but the banner (and the journal's start): nobody logged in,
// nothing was reported or saved.
function recordsEmpty(files) {
  return Object.keys(files).every(function (f) {
    var text = recordsText(files[f]);
    return text === '' || (f === 'error.log' && text === RECORDS_BANNER) ||
           (f === 'journal.csv' && recordsOnlyStarted(text));
  });
}

// Every other session with its files, as {name: {file: bytes}}.
function recordsReadAll(db) {
  var tx = db.transaction(['sessions', 'files'], 'readonly');
  var all = {};
  tx.objectStore('sessions').getAllKeys().onsuccess = function (e) {
    e.target.result.forEach(function (name) { all[name] = {}; });
  };
  tx.objectStore('files').getAll().onsuccess = function (e) {
    e.target.result.forEach(function (f) {
      (all[f.session] = all[f.session] || {})[f.name] = f.data;
    });
  };
  return recordsDone(tx).then(function () {
    delete all[records.session];
    return all;
  });
}

// Drops an empty session, holding its lock meanwhile, if no page holds it.
function recordsDrop(db, name) {
  if (!navigator.locks) return Promise.resolve(false);  // it may be open elsewhere
  return recordsLock(name).then(function (release) {
    if (!release) return false;
    var tx = db.transaction(['sessions', 'files'], 'readwrite');
    tx.objectStore('sessions').delete(name);
    tx.objectStore('files').delete(IDBKeyRange.bound([name, ''], [name, []]));
    return recordsDone(tx).then(function () {
      release();
      return true;
    }, function (err) {
      release();
      throw err;
    });
  });
}

// The earlier version kept each session in an IndexedDB database of its own
// ("/records/NAME", as its file system wrote it): they move into this one.
function recordsMoveOld(db) {
  if (!indexedDB.databases) return Promise.resolve();
  return indexedDB.databases().then(function (dbs) {
    var old = dbs.map(function (d) { return d.name; }).filter(function (n) {
      return n && n.indexOf('/records/') === 0;
    });
    return Promise.all(old.map(function (dbname) {
      var session = dbname.slice('/records/'.length);
      return new Promise(function (resolve) {
        var open = indexedDB.open(dbname);
        open.onerror = function () { resolve(null); };
        open.onsuccess = function () {
          var odb = open.result, files = [];
          if (!odb.objectStoreNames.contains('FILE_DATA')) {
            odb.close();
            resolve(files);
            return;
          }
          var req = odb.transaction('FILE_DATA').objectStore('FILE_DATA').openCursor();
          req.onsuccess = function () {
            var c = req.result;
            if (!c) {
              odb.close();
              resolve(files);
              return;
            }
            if (c.value && c.value.contents) {
              files.push({session: session, name: String(c.key).split('/').pop(),
                          data: new Uint8Array(c.value.contents)});
            }
            c.continue();
          };
          req.onerror = function () { odb.close(); resolve(null); };
        };
      }).then(function (files) {
        if (!files) return;
        var tx = db.transaction(['sessions', 'files'], 'readwrite');
        tx.objectStore('sessions').put({name: session});
        files.forEach(function (f) { tx.objectStore('files').put(f); });
        return recordsDone(tx).then(function () { indexedDB.deleteDatabase(dbname); });
      });
    }));
  }, function () {});
}

// Writes back every file written since the last time; one write-back at a
// time, writes meanwhile wait for the next.
function recordsPersist() {
  records.saved = false;
  if (records.saving || !recordsDb || !records.session) return;
  var names = Object.keys(recordsDirty);
  if (!names.length) {
    records.saved = true;
    recordsChanged();
    return;
  }
  recordsDirty = {};
  records.saving = true;
  var tx = recordsDb.transaction(['sessions', 'files'], 'readwrite');
  // The session's own entry again: whatever happened elsewhere, its files
  // are never kept without it.
  tx.objectStore('sessions').put({name: records.session});
  names.forEach(function (f) {
    var path = RECORDS_DIR + f;
    if (FS.analyzePath(path).exists) {
      tx.objectStore('files').put({session: records.session, name: f, data: FS.readFile(path)});
    } else {
      tx.objectStore('files').delete([records.session, f]);
    }
  });
  recordsDone(tx).then(function () {
    records.saving = false;
    recordsPersist();
  }, function (err) {
    records.saving = false;
    names.forEach(function (f) { recordsDirty[f] = true; });
    recordsFail('The browser did not keep the record', err);
  });
}

var recordsPending = false;
// Once the command that is writing has run: a capture's many writes, or a
// log line, become one write-back.
function recordsTouch(path) {
  // Before the program runs, only the preloaded data are written.
  if (!runtimeInitialized || !path || path.indexOf(RECORDS_DIR) !== 0 || path.indexOf('/', RECORDS_DIR.length) >= 0) return;
  var name = path.slice(RECORDS_DIR.length);
  if (recordsLocal.indexOf(name) < 0) recordsLocal.push(name);
  recordsDirty[name] = true;
  records.saved = false;
  if (recordsPending) return;
  recordsPending = true;
  setTimeout(function () {
    recordsPending = false;
    recordsPersist();
  }, 0);
}

// Newest first: [{name, current, files: [{name, size}]}].
records.sessions = function () {
  var list = Object.keys(records.earlier).map(function (name) {
    var files = records.earlier[name];
    return {name: name, current: false, files: Object.keys(files).sort().map(function (f) {
      return {name: f, size: files[f].length};
    })};
  });
  if (records.session) {
    list.push({name: records.session, current: true, files: recordsLocal.filter(function (f) {
      return FS.analyzePath(RECORDS_DIR + f).exists;
    }).sort().map(function (f) {
      return {name: f, size: FS.stat(RECORDS_DIR + f).size};
    })});
  }
  return list.sort(function (a, b) { return a.name < b.name ? 1 : a.name > b.name ? -1 : 0; });
};

records.read = function (session, file) {
  if (session === records.session) return FS.readFile(RECORDS_DIR + file);
  var files = records.earlier[session];
  if (!files || !files[file]) throw new Error('no ' + file + ' in the session ' + session);
  return files[file];
};

// Every file the program makes, writes or removes in its folder; the data
// it reads are left alone.
function recordsWatch() {
  var write = FS.write;
  FS.write = function (stream) {
    var n = write.apply(FS, arguments);
    recordsTouch(stream.path);
    return n;
  };
  var open = FS.open;
  FS.open = function (path, flags) {
    var stream = open.apply(FS, arguments);
    // Opened to write (a log, which may stay empty, or a capture).
    if (typeof flags === 'string' ? /[wa+]/.test(flags) : (flags & 3) !== 0) recordsTouch(stream.path);
    return stream;
  };
  var absolute = function (path) {
    return path.charAt(0) === '/' ? path : FS.cwd() + '/' + path;
  };
  var unlink = FS.unlink;
  FS.unlink = function (path) {
    unlink.apply(FS, arguments);
    recordsTouch(absolute(path));
  };
  // A capture is written under a temporary name and then given its own.
  var rename = FS.rename;
  FS.rename = function (from, to) {
    rename.apply(FS, arguments);
    recordsTouch(absolute(from));
    recordsTouch(absolute(to));
  };
}

function recordsStart() {
  if (typeof indexedDB === 'undefined') {
    recordsFail('The browser keeps no record here', 'no IndexedDB');
    return;
  }
  recordsOpen().then(function (db) {
    recordsDb = db;
    return recordsClaim(db);
  }).then(function (name) {
    records.session = name;
    recordsPersist();
    return recordsMoveOld(recordsDb);
  }).then(function () {
    return recordsReadAll(recordsDb);
  }).then(function (all) {
    var drops = Object.keys(all).filter(function (name) { return recordsEmpty(all[name]); });
    return Promise.all(drops.map(function (name) {
      return recordsDrop(recordsDb, name).then(function (dropped) {
        if (dropped) delete all[name];
      });
    })).then(function () { return all; });
  }).then(function (all) {
    records.earlier = all;
    records.loaded = true;
    recordsChanged();
  }).catch(function (err) {
    recordsFail('The browser keeps no record here', err);
  });
}

Module.preRun = [].concat(Module.preRun || [], function () {
  FS.mkdirTree('/relocan');
  FS.chdir('/relocan');
  recordsWatch();
  recordsStart();
});
