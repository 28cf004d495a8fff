// The page's side of the worker: requests by name, each answered once.

export class EngineClient {
  constructor() {
    this.worker = new Worker(new URL('./worker.js', import.meta.url), { type: 'module' });
    /** @type {Map<number, {resolve: (v: any) => void, reject: (e: Error) => void}>} */
    this.waiting = new Map();
    this.next = 1;
    /** @type {(text: string) => void} */
    this.onProgress = () => {};
    this.worker.onmessage = (event) => {
      const data = event.data;
      if (data.op === 'progress') {
        this.onProgress(data.text);
        return;
      }
      const waiter = this.waiting.get(data.id);
      if (!waiter) return;
      this.waiting.delete(data.id);
      if (data.ok) waiter.resolve(data.value);
      else waiter.reject(new Error(data.error));
    };
    this.worker.onerror = (event) => {
      const error = new Error(`The page's engine failed to start: ${event.message || 'unknown reason'}`);
      for (const waiter of this.waiting.values()) waiter.reject(error);
      this.waiting.clear();
    };
  }

  /**
   * @param {string} op
   * @param {Record<string, unknown>} [args]
   * @param {Transferable[]} [transfer]
   * @returns {Promise<any>}
   */
  call(op, args = {}, transfer = []) {
    const id = this.next++;
    return new Promise((resolve, reject) => {
      this.waiting.set(id, { resolve, reject });
      this.worker.postMessage({ id, op, ...args }, transfer);
    });
  }
}
