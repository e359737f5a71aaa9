// node has no window.localStorage: this one keeps its items in the JSON file $STORE_FILE, throws
// QuotaExceededError for a value longer than $STORE_QUOTA, and with STORE_MODE=off throws
// SecurityError on any use, as a browser with storage switched off does. It is put in place before
// main() runs, after emscripten has decided it runs under node.
Module['preRun'] = [function() {
  var fs = require('fs');
  var file = process.env.STORE_FILE;
  var items = fs.existsSync(file) ? JSON.parse(fs.readFileSync(file, 'utf8')) : {};
  var quota = Number(process.env.STORE_QUOTA || 1e9);
  var save = function() { fs.writeFileSync(file, JSON.stringify(items)); };
  var thrown = function(name, message, code) { var e = new Error(message); e.name = name; e.code = code; return e; };
  globalThis.window = {};
  if (process.env.STORE_MODE === 'off') {
    Object.defineProperty(globalThis.window, 'localStorage', {
      get: function() { throw thrown('SecurityError', 'The operation is insecure.', 18); }
    });
    return;
  }
  globalThis.window.localStorage = {
    getItem: function(k) { return Object.prototype.hasOwnProperty.call(items, k) ? items[k] : null; },
    setItem: function(k, v) {
      if (String(v).length > quota) throw thrown('QuotaExceededError', 'The quota has been exceeded.', 22);
      items[k] = String(v);
      save();
    },
    removeItem: function(k) { delete items[k]; save(); },
    key: function(i) { var keys = Object.keys(items); return i < keys.length ? keys[i] : null; },
    get length() { return Object.keys(items).length; }
  };
}];
