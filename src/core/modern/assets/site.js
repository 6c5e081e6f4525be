// Script of the modern site: search as the reader types, and all rows as one sortable
// table on the entry page. Every page works without it; it only adds.
//
// The row data is rows.js, a script that calls window.ztRows(data). It is loaded by
// inserting a <script> element, the one way to read a file of the site that also works
// from file:// (fetch and XHR are refused there).
(function () {
  "use strict";

  var body = document.body;
  if (!body || !document.querySelector) return;

  var root = body.getAttribute("data-zt-root") || "";
  var pageKind = body.getAttribute("data-zt-page") || "";
  var english = (document.documentElement.lang || "").slice(0, 2) === "en";

  var MAX_SHOWN = 200;

  var texts = english
    ? {
        results: "Search results",
        loading: "Loading the list…",
        failed: "The list of files could not be loaded.",
        none: "Nothing found.",
        found: function (n, shown) {
          return n === shown
            ? "Found: " + n + "."
            : "Found: " + n + ", the first " + shown + " are shown.";
        },
        showAll: "Show all files as one table",
        hideAll: "Hide the table",
        caption: function (n) {
          return "All files (" + n + "). Sort with the column buttons.";
        },
        title: "Title",
        file: "File",
        size: "Size",
        date: "Date"
      }
    : {
        results: "Результаты поиска",
        loading: "Загрузка списка…",
        failed: "Не удалось загрузить список файлов.",
        none: "Ничего не найдено.",
        found: function (n, shown) {
          return n === shown
            ? "Найдено: " + n + "."
            : "Найдено: " + n + ", показаны первые " + shown + ".";
        },
        showAll: "Показать все файлы одной таблицей",
        hideAll: "Скрыть таблицу",
        caption: function (n) {
          return "Все файлы (" + n + "). Сортировка кнопками в заголовках столбцов.";
        },
        title: "Название",
        file: "Файл",
        size: "Размер",
        date: "Дата"
      };

  // ---- Text folding: one rule for the data and the query ----

  // Lower case (Latin, Cyrillic and the rest of Unicode) and "ё" as "е".
  function fold(text) {
    return text.toLowerCase().replace(/ё/g, "е");
  }

  function queryWords(query) {
    var words = fold(query).split(/\s+/);
    var out = [];
    for (var i = 0; i < words.length; i++) if (words[i]) out.push(words[i]);
    // The longest word first: it finds the fewest candidates for the others to check.
    out.sort(function (a, b) {
      return b.length - a.length;
    });
    return out;
  }

  // ---- Row data ----

  var data = null; // what rows.js gave
  var index = null; // {text, starts}: every row's folded text in one string
  var loading = null; // callbacks waiting for the data
  var loadFailed = false;

  // The folded texts of all rows in one string, rows separated by "\u0000", with each
  // row's start. One indexOf over it finds a word's rows much faster than testing each
  // row's own string.
  function buildIndex(rows) {
    var parts = new Array(rows.length);
    var starts = new Uint32Array(rows.length + 1);
    var pos = 0;
    for (var i = 0; i < rows.length; i++) {
      var r = rows[i];
      // Folded row by row: lower-casing can change a text's length, and the starts must
      // point into the folded string.
      var t = (r[0] + "\n" + r[1] + "\n" + r[6]).toLowerCase() + "\u0000";
      parts[i] = t;
      starts[i] = pos;
      pos += t.length;
    }
    starts[rows.length] = pos;
    // "ё" to "е" keeps every length, so it can be done once on the whole text.
    return { text: parts.join("").replace(/ё/g, "е"), starts: starts };
  }

  function withRows(callback) {
    if (data) {
      callback();
      return;
    }
    if (loading) {
      loading.push(callback);
      return;
    }
    loading = [callback];
    window.ztRows = function (d) {
      if (data || !d || !d.rows) return;
      data = d;
      index = buildIndex(d.rows);
    };
    var script = document.createElement("script");
    script.src = root + "rows.js";
    script.onload = function () {
      var waiting = loading;
      loading = null;
      if (!data) loadFailed = true;
      for (var i = 0; i < waiting.length; i++) waiting[i]();
    };
    script.onerror = function () {
      var waiting = loading;
      loading = null;
      loadFailed = true;
      for (var i = 0; i < waiting.length; i++) waiting[i]();
    };
    document.head.appendChild(script);
  }

  // Rows (0-based, in list order) whose folded text holds every word.
  function search(query) {
    var words = queryWords(query);
    var hits = [];
    if (!words.length || !index) return hits;
    var text = index.text;
    var starts = index.starts;
    var n = starts.length - 1;
    var first = words[0];
    var at = text.indexOf(first);
    while (at !== -1) {
      // The row holding position `at`: the last start not after it.
      var lo = 0;
      var hi = n - 1;
      while (lo < hi) {
        var mid = (lo + hi + 1) >>> 1;
        if (starts[mid] <= at) lo = mid;
        else hi = mid - 1;
      }
      var rowStart = starts[lo];
      var rowEnd = starts[lo + 1];
      var all = true;
      if (words.length > 1) {
        // The other words only within this row (a slice of a flat string is not a copy).
        var own = text.slice(rowStart, rowEnd - 1);
        for (var w = 1; w < words.length && all; w++) all = own.indexOf(words[w]) !== -1;
      }
      if (all) hits.push(lo);
      at = text.indexOf(first, rowEnd);
    }
    return hits;
  }

  // Address of a row: its own page when there is one, else its anchor on its list page.
  // The paths in the data are plain file paths; each part is percent-encoded here.
  function encodePath(path) {
    var parts = path.split("/");
    for (var i = 0; i < parts.length; i++) parts[i] = encodeURIComponent(parts[i]);
    return parts.join("/");
  }

  function rowHref(i) {
    var r = data.rows[i];
    if (data.own && r[7]) return root + encodePath(r[7]);
    var page = data.pages[Math.floor(i / data.perPage)] || data.pages[0] || "index.html";
    return root + encodePath(page) + "#r" + (i + 1);
  }

  function el(tag, className, text) {
    var e = document.createElement(tag);
    if (className) e.className = className;
    if (text !== undefined) e.textContent = text;
    return e;
  }

  // ---- Search box and results ----

  var form = document.querySelector("form.zt-search");
  var input = document.getElementById("zt-q");
  var results = document.getElementById("zt-results");

  function resultsBox() {
    if (results) return results;
    // List and per-file pages have no box of their own: one goes after the page's heading
    // (after the part of the page holding it), so the headings stay in order.
    var main = document.getElementById("main") || body;
    var after = main.querySelector("h1");
    while (after && after.parentNode !== main) after = after.parentNode;
    results = el("div");
    results.id = "zt-results";
    results.hidden = true;
    main.insertBefore(results, after ? after.nextSibling : main.firstChild);
    return results;
  }

  var shownQuery = null;

  function showResults(query) {
    var box = resultsBox();
    if (!queryWords(query).length) {
      shownQuery = "";
      box.hidden = true;
      box.textContent = "";
      box.removeAttribute("data-zt-query");
      return;
    }
    box.hidden = false;
    if (!data) {
      if (!box.firstChild || loadFailed) {
        box.textContent = "";
        box.appendChild(el("p", "zt-results-count", loadFailed ? texts.failed : texts.loading));
      }
      if (loadFailed) return;
      withRows(function () {
        // The reader may have typed on while the data loaded.
        showResults(input ? input.value : query);
      });
      return;
    }
    if (query === shownQuery) return;
    shownQuery = query;
    var hits = search(query);
    var shown = Math.min(hits.length, MAX_SHOWN);
    var section = el("section");
    section.setAttribute("aria-labelledby", "zt-results-h");
    var h = el("h2", "zt-results-h", texts.results);
    h.id = "zt-results-h";
    section.appendChild(h);
    var count = el("p", "zt-results-count", hits.length ? texts.found(hits.length, shown) : texts.none);
    count.setAttribute("role", "status");
    section.appendChild(count);
    if (shown) {
      var list = el("ol", "zt-hits");
      for (var k = 0; k < shown; k++) {
        var i = hits[k];
        var r = data.rows[i];
        var li = el("li", "zt-hit");
        var a = el("a", "zt-hit-title", r[0] || r[1]);
        a.href = rowHref(i);
        li.appendChild(a);
        var meta = el("p", "zt-hit-meta");
        meta.appendChild(el("span", "zt-hit-path", r[1]));
        if (r[2]) meta.appendChild(el("span", "zt-hit-size", r[2]));
        if (r[4]) meta.appendChild(el("span", "zt-hit-date", r[4]));
        li.appendChild(meta);
        var line = r[6] ? r[6].split("\n")[0] : "";
        if (line) li.appendChild(el("p", "zt-hit-desc", line));
        list.appendChild(li);
      }
      section.appendChild(list);
    }
    box.textContent = "";
    box.appendChild(section);
    box.setAttribute("data-zt-query", query);
  }

  function queryFromAddress() {
    var m = /[?&]q=([^&#]*)/.exec(location.search);
    if (!m) return "";
    try {
      return decodeURIComponent(m[1].replace(/\+/g, " "));
    } catch (e) {
      return "";
    }
  }

  function addressFor(query) {
    var base = location.pathname.split("/").pop() || "index.html";
    return query ? base + "?q=" + encodeURIComponent(query) : base;
  }

  // On the entry page the query lives in the address: the first change of a search makes
  // a history entry (so Back leaves the search), the typing after it only replaces it.
  var typingEntry = false;

  function rememberQuery(query, newEntry) {
    if (!window.history || !history.replaceState) return;
    if (query === queryFromAddress()) return;
    try {
      if (newEntry) history.pushState(null, "", addressFor(query));
      else history.replaceState(null, "", addressFor(query));
    } catch (e) {
      // Some browsers refuse history changes on file:// pages; the search still works.
    }
  }

  if (input && form) {
    input.addEventListener("input", function () {
      showResults(input.value);
      if (pageKind === "entry") {
        rememberQuery(input.value, !typingEntry);
        typingEntry = true;
      }
    });
    form.addEventListener("submit", function (event) {
      event.preventDefault();
      if (pageKind === "entry") {
        rememberQuery(input.value, !typingEntry);
        typingEntry = false;
        showResults(input.value);
      } else {
        // Another page: the search continues on the entry page, where it can be kept.
        var q = input.value;
        location.href = root + "index.html" + (queryWords(q).length ? "?q=" + encodeURIComponent(q) : "");
      }
    });
    input.addEventListener("blur", function () {
      typingEntry = false;
    });

    var fromAddressToPage = function () {
      if (pageKind !== "entry") return;
      var q = queryFromAddress();
      if (input.value !== q) input.value = q;
      typingEntry = false;
      showResults(q);
    };
    window.addEventListener("popstate", fromAddressToPage);
    window.addEventListener("pageshow", function (event) {
      if (event.persisted) fromAddressToPage();
    });
    if (pageKind === "entry" && queryFromAddress()) fromAddressToPage();
    // Loading starts as soon as the reader is in the field, so it is there by the first key.
    input.addEventListener("focus", function () {
      withRows(function () {});
    });
  }

  // ---- All rows as one sortable table (entry page) ----

  var all = pageKind === "entry" ? document.getElementById("zt-all") : null;
  if (all) setUpTable(all);

  function setUpTable(holder) {
    var bar = el("div", "zt-all-bar");
    var toggle = el("button", "zt-all-toggle", texts.showAll);
    toggle.type = "button";
    toggle.setAttribute("aria-expanded", "false");
    bar.appendChild(toggle);
    holder.appendChild(bar);

    var view = null;
    toggle.addEventListener("click", function () {
      if (view) {
        var open = view.wrap.hidden;
        view.wrap.hidden = !open;
        toggle.textContent = open ? texts.hideAll : texts.showAll;
        toggle.setAttribute("aria-expanded", open ? "true" : "false");
        if (open) view.draw();
        return;
      }
      toggle.disabled = true;
      withRows(function () {
        toggle.disabled = false;
        if (!data) {
          bar.appendChild(el("p", "", texts.failed));
          return;
        }
        view = makeTable(holder);
        toggle.textContent = texts.hideAll;
        toggle.setAttribute("aria-expanded", "true");
      });
    });
  }

  var COLUMNS = [
    { key: "title", cls: "zt-c-title", field: 0 },
    { key: "file", cls: "zt-c-file", field: 1 },
    { key: "size", cls: "zt-c-size", field: 2 },
    { key: "date", cls: "zt-c-date", field: 4 }
  ];

  // Sort keys, made once per column on first use. Size and date sort as the classic list
  // sorts them: sizes as numbers of bytes, dates as their texts (so with day first,
  // 01.01.99 comes before 31.12.98), both as the list shows them.
  function sortKeys(column) {
    var rows = data.rows;
    var n = rows.length;
    if (column.key === "size") {
      var nums = new Float64Array(n);
      for (var i = 0; i < n; i++) {
        var v = rows[i][3];
        nums[i] = typeof v === "number" ? v : -1;
      }
      return nums;
    }
    var strs = new Array(n);
    for (var j = 0; j < n; j++) {
      var t = rows[j][column.field] || "";
      strs[j] = column.key === "date" ? t : fold(t);
    }
    return strs;
  }

  // Row order for a column and direction; equal keys keep the list's order both ways.
  function sortedOrder(keys, descending) {
    var n = keys.length;
    var order = new Uint32Array(n);
    for (var i = 0; i < n; i++) order[i] = i;
    var sign = descending ? -1 : 1;
    var numeric = !Array.isArray(keys);
    order.sort(
      numeric
        ? function (a, b) {
            var d = keys[a] - keys[b];
            return d ? sign * d : a - b;
          }
        : function (a, b) {
            var x = keys[a];
            var y = keys[b];
            return x < y ? -sign : x > y ? sign : a - b;
          }
    );
    return order;
  }

  function makeTable(holder) {
    var rows = data.rows;
    var n = rows.length;
    var keysByColumn = {};
    var order = null; // null: list order
    var active = null;
    var descending = false;

    var wrap = el("div", "zt-table-wrap");
    // The box scrolls on its own, so keyboard users must be able to reach it.
    wrap.tabIndex = 0;
    wrap.setAttribute("role", "region");
    wrap.setAttribute("aria-labelledby", "zt-all-caption");
    var table = el("table", "zt-table");
    table.setAttribute("aria-rowcount", String(n + 1));
    var caption = el("caption", "", texts.caption(n));
    caption.id = "zt-all-caption";
    table.appendChild(caption);
    var colgroup = el("colgroup");
    var thead = el("thead");
    var headRow = el("tr");
    headRow.setAttribute("aria-rowindex", "1");
    var heads = [];
    COLUMNS.forEach(function (column) {
      colgroup.appendChild(el("col", column.cls));
      var th = el("th", column.cls);
      th.scope = "col";
      var b = el("button", "", texts[column.key]);
      b.type = "button";
      b.addEventListener("click", function () {
        sortBy(column);
      });
      th.appendChild(b);
      headRow.appendChild(th);
      heads.push(th);
    });
    table.appendChild(colgroup);
    thead.appendChild(headRow);
    table.appendChild(thead);
    var tbody = el("tbody");
    table.appendChild(tbody);
    wrap.appendChild(table);
    holder.appendChild(wrap);

    var rowHeight = 0;
    var drawn = { from: -1, to: -1, order: null };

    function spacer(height) {
      var tr = el("tr", "zt-spacer");
      tr.setAttribute("aria-hidden", "true");
      var td = el("td");
      td.colSpan = COLUMNS.length;
      td.style.height = height + "px";
      tr.appendChild(td);
      return tr;
    }

    function rowElement(i, position) {
      var r = rows[i];
      var tr = el("tr");
      tr.setAttribute("aria-rowindex", String(position + 2));
      var td = el("td", "zt-c-title");
      var a = el("a", "", r[0] || r[1]);
      a.href = rowHref(i);
      td.appendChild(a);
      tr.appendChild(td);
      tr.appendChild(el("td", "zt-c-file", r[1]));
      tr.appendChild(el("td", "zt-c-size", r[2]));
      tr.appendChild(el("td", "zt-c-date", r[4]));
      return tr;
    }

    function measure() {
      if (rowHeight || !n) return;
      var probe = rowElement(0, 0);
      tbody.appendChild(probe);
      rowHeight = probe.getBoundingClientRect().height || 40;
      tbody.removeChild(probe);
    }

    // Only the rows in view (and a screenful around them) are in the document; two
    // spacer rows stand for the others so the scroll bar keeps its size.
    // The rows are drawn in blocks of half a screen, so scrolling redraws only when the view
    // nears the edge of what is drawn, not on every frame.
    var headHeight = -1;
    function draw() {
      if (wrap.hidden) return;
      measure();
      if (headHeight < 0) headHeight = thead.getBoundingClientRect().height + caption.getBoundingClientRect().height;
      var h = rowHeight || 40;
      var top = Math.max(0, wrap.scrollTop - headHeight);
      var block = Math.max(4, Math.ceil(wrap.clientHeight / h / 2));
      var first = Math.floor(top / h);
      var from = Math.max(0, (Math.floor(first / block) - 1) * block);
      var to = Math.min(n, from + 4 * block + block);
      if (from === drawn.from && to === drawn.to && order === drawn.order) return;
      drawn = { from: from, to: to, order: order };
      var frag = document.createDocumentFragment();
      if (from > 0) frag.appendChild(spacer(from * rowHeight));
      for (var p = from; p < to; p++) frag.appendChild(rowElement(order ? order[p] : p, p));
      if (to < n) frag.appendChild(spacer((n - to) * rowHeight));
      tbody.textContent = "";
      tbody.appendChild(frag);
    }

    var pending = false;
    wrap.addEventListener(
      "scroll",
      function () {
        if (pending) return;
        pending = true;
        requestAnimationFrame(function () {
          pending = false;
          draw();
        });
      },
      { passive: true }
    );
    window.addEventListener("resize", function () {
      rowHeight = 0;
      headHeight = -1;
      drawn.from = -1;
      draw();
    });

    function sortBy(column) {
      descending = active === column ? !descending : false;
      active = column;
      var keys = keysByColumn[column.key] || (keysByColumn[column.key] = sortKeys(column));
      order = sortedOrder(keys, descending);
      heads.forEach(function (th, k) {
        if (COLUMNS[k] === column) th.setAttribute("aria-sort", descending ? "descending" : "ascending");
        else th.removeAttribute("aria-sort");
      });
      draw();
    }

    draw();
    // Lets tests and benchmarks read the drawn order without scrolling through it all.
    holder.ztOrder = function () {
      return order ? Array.prototype.slice.call(order) : null;
    };
    return { wrap: wrap, draw: draw };
  }
})();
