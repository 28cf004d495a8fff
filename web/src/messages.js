// The page's message list: notes, and failures in the engine's words.

const list = /** @type {HTMLUListElement} */ (document.getElementById('messages'));

/**
 * @param {string} text
 * @param {'note' | 'error'} [kind]
 */
export function tell(text, kind = 'note') {
  const item = document.createElement('li');
  item.textContent = text;
  item.className = kind;
  list.prepend(item);
}

/** @param {unknown} e */
export function fail(e) {
  tell(e instanceof Error ? e.message : String(e), 'error');
}
